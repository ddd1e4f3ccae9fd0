#pragma once
// "text": a text widget of "text" (a plain value, or {category, key, replacer} translated) with the
// resolved "options"; a custom size sets their width and height, "outlineColor" adds an outline.
#include "core/animator/components/assets/Asset.h"

namespace core::animator {

class AssetText : public Asset {
public:
    using Asset::Asset;
    // Translates the {category, key, replacer} texts of layouts (the lobby's localisation); without
    // one the key is shown between asterisks.
    using Translator = std::function<std::string(const std::string& category, const std::string& key,
                                                 const nlohmann::json& replacer)>;
    static void setTranslator(Translator translator);

protected:
    platform::DisplayObjectPtr createAsset(const nlohmann::json&, const nlohmann::json*, const std::string&) override;
};

}  // namespace core::animator
