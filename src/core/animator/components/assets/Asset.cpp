/*
 * Checks the names that layouts give and runs the build steps common to the asset types. Parent
 * and size are set first, then the type makes its object, which gets its transformation and
 * registry name; the creation callback comes last and so receives a finished asset. When the type
 * makes no object, the later steps are left out.
 */
#include "core/animator/components/assets/Asset.h"

#include <algorithm>
#include <cctype>

namespace core::animator {

namespace {
constexpr const char* ASSET_PREFIX = "game/assets/";
}  // namespace

bool isAssetPath(const std::string& path) {
    if (path.rfind(ASSET_PREFIX, 0) != 0) return false;
    if (path.find('\\') != std::string::npos || path.find('\0') != std::string::npos) return false;
    std::size_t start = 0;
    // Only a whole part ".." is refused, so "game/assets/a..b.png" passes. The last part has no
    // slash after it and is checked too, as the end is cut to the path's length.
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string_view part(path.data() + start, end - start);
        if (part == "..") return false;
        start = end + 1;
    }
    return true;
}

bool isResourceName(const std::string& name) {
    if (name.empty() || name.find("..") != std::string::npos) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        // The cast is needed because std::isalnum is undefined for negative char values.
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.';
    });
}

// ---- Asset

Asset::Asset(AssetArgs args) : AnimatorComponent(args.context), args_(std::move(args)) {}

std::string Asset::className(const std::string& type) {
    std::string t = type;
    if (!t.empty()) t[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(t[0])));
    return "core.animator.components.assets.Asset" + t;
}

Size Asset::parentSize() const {
    // A parent that is already gone counts as 0 by 0, so relative sizes and offsets add nothing.
    auto p = parent_.lock();
    return p ? p->getDimensions() : Size{};
}

bool Asset::init(const std::shared_ptr<AnimatorParent>& parent, const std::string& name, const nlohmann::json& config,
                 const std::string& tag, const nlohmann::json* transformation) {
    parent_ = parent;
    name_ = name;
    type_ = textField(config, "type");
    path_ = context_->assetPath(&config);
    customSize_ = hasCustomDimensions(config);
    size_ = computeDimensions(parentSize(), config);
    const std::string registryName = name + tag;
    object_ = createAsset(config, args_.getEffectConfig ? args_.getEffectConfig(registryName) : nullptr, tag);
    if (!object_) return false;
    // The two transformations are not merged: when one is passed in, a rotation given only in the
    // configuration has no effect.
    const nlohmann::json* t = transformation;
    if (!t) {
        auto it = config.find("transformation");
        if (it != config.end()) t = &*it;
    }
    if (t) applyTransform(parentSize(), *object_, *t);
    object_->name = registryName;
    if (args_.onCreate) args_.onCreate(registryName, type_, shared_from_this());
    return true;
}

}  // namespace core::animator
