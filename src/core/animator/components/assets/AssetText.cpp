/*
 * Creates a text widget from resolved options and a text that is either plain or translated. The
 * translator is one function shared by all texts and is called while the asset is created, so
 * setting another affects only texts created afterwards.
 */
#include "core/animator/components/assets/AssetText.h"

#include "core/ClassRegistry.h"
#include "core/widget/Text.h"

namespace core::animator {

namespace {
// A static inside the function is constructed on first use, so it exists even when setTranslator
// runs during static initialisation. It stays empty until a translator is set.
AssetText::Translator& translator() {
    static AssetText::Translator t;
    return t;
}

}  // namespace

ORV_REGISTER_CLASS("core.animator.components.assets.AssetText", Asset,
                   [](const AssetArgs& a) { return std::make_shared<AssetText>(a); });

void AssetText::setTranslator(Translator t) { translator() = std::move(t); }

platform::DisplayObjectPtr AssetText::createAsset(const nlohmann::json& config, const nlohmann::json*,
                                                  const std::string&) {
    auto optionsValue = resolver().json(config, "options");
    if (!optionsValue || !optionsValue->is_object()) {
        report().warn(path("options"), "a text needs options");
        return nullptr;
    }
    nlohmann::json options = resolver().plainCopy(*optionsValue);
    for (const char* key : {"width", "height", "x", "y"})
        if (auto it = options.find(key); it != options.end() && it->is_number()) *it = boundedValue(it->get<double>());
    // Written after the configured numbers are bounded, so the asset's own size wins over them.
    if (customSize_) {
        options["width"] = size_.width;
        options["height"] = size_.height;
    }
    // Stays empty when the value is neither convertible to text nor a table; the widget is still
    // created.
    std::string text;
    std::any value = resolver().read(config, "text");
    if (auto s = toText(value)) {
        text = *s;
    } else if (isTable(value)) {
        const nlohmann::json t = resolver().plainCopy(toJson(value).value_or(nlohmann::json::object()));
        const std::string category = textField(t, "category");
        const std::string key = t.is_object() && t.contains("key") ? toText(std::any(t["key"])).value_or("") : "";
        const nlohmann::json replacer = field(t, "replacer");
        text = translator() ? translator()(category, key, replacer) : "*" + key + "*";
    }
    auto widget = core::widget::Text::create(text, core::widget::TextOptions::fromJson(options));
    if (auto it = options.find("outlineColor"); it != options.end() && it->is_string())
        widget->addBorder(it->get<std::string>());
    return widget;
}

}  // namespace core::animator
