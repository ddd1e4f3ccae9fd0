/*
 * Creates a rectangle of the asset's size and colours it from the resolved parameters; a missing
 * or wrongly typed entry leaves that property as the rectangle was created.
 */
#include "core/animator/components/assets/AssetRect.h"

#include "core/ClassRegistry.h"
#include "platform/display/Shapes.h"

namespace core::animator {

namespace {
// Channels are clamped to the range 0 to 1, and one that is absent or not a number takes its
// fallback. So red 1.5 with nothing else gives 1, 0, 0 and alpha 1.
platform::Color colorOf(const nlohmann::json& c) {
    auto channel = [&](const char* k, double fallback) {
        auto it = c.find(k);
        return static_cast<float>(std::clamp(it != c.end() && it->is_number() ? it->get<double>() : fallback, 0.0, 1.0));
    };
    return {channel("red", 0), channel("green", 0), channel("blue", 0), channel("alpha", 1)};
}

}  // namespace

ORV_REGISTER_CLASS("core.animator.components.assets.AssetRect", Asset,
                   [](const AssetArgs& a) { return std::make_shared<AssetRect>(a); });

platform::DisplayObjectPtr AssetRect::createAsset(const nlohmann::json& config, const nlohmann::json*,
                                                  const std::string&) {
    auto rect = platform::Rect::create(size_.width, size_.height);
    const nlohmann::json params = resolver().json(config, "params").value_or(nlohmann::json::object());
    // Done before the type checks below, which look at the copy's nested values.
    const auto p = resolver().plainCopy(params);
    if (auto it = p.find("fillColor"); it != p.end() && it->is_object()) rect->fill = colorOf(*it);
    if (auto it = p.find("strokeColor"); it != p.end() && it->is_object()) rect->strokeColor = colorOf(*it);
    if (auto it = p.find("strokeWidth"); it != p.end() && it->is_number()) rect->strokeWidth = it->get<double>();
    return rect;
}

}  // namespace core::animator
