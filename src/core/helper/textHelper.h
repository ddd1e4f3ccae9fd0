#pragma once
// helper.text: the text-style table "game/config/text.json" ({"size": {name: {fixed?, max?}},
// "font": {type: face}}), read from the resource directory on first use, and the text presets.
#include <string>

#include <nlohmann/json.hpp>

namespace core::helper::textHelper {

inline constexpr const char* TEXT_FILE = "game/config/text.json";

// The size entry of that name ({"fixed": n} and/or {"max": n}); a value that is no size name of
// the table, a number included, gives the entry "text" (an empty entry if the table lacks it).
nlohmann::json getSize(const nlohmann::json& sizeName);
// The face of that font type, else the face of "default" ("" if the table lacks it: the platform's
// default face).
std::string getFont(const nlohmann::json& fontName);
// A new options record: the preset of that name ("warning" for a name that is no preset) with
// customConfig merged over it (customConfig's values win).
nlohmann::json getTextConfig(const std::string& configName,
                             const nlohmann::json& customConfig = nlohmann::json::object());

// The table as read (an empty object when the file could not be read).
const nlohmann::json& getConfig();
// Replaces the table read from the resources (tools and tests).
void setConfig(nlohmann::json config);

}  // namespace core::helper::textHelper
