#pragma once
// helper.color: the colour table "game/config/color.json" (colour name -> six hex digits, RGB),
// read from the resource directory on first use.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace core::helper::colorHelper {

inline constexpr const char* COLOR_FILE = "game/config/color.json";

struct RGBA {
    double r = 0, g = 0, b = 0, a = 1;
    bool operator==(const RGBA&) const = default;
};

// The table's value for that name; a value that is not a name of the table comes back unchanged
// (hex digits pass through); no value gives the table's "red" ("FF0000" if the table lacks it).
std::string getColor(const std::optional<std::string>& colorNameOrHexValue = std::nullopt);
inline std::string getColor(const char* colorNameOrHexValue) {
    return colorNameOrHexValue ? getColor(std::optional<std::string>(colorNameOrHexValue)) : getColor();
}

// getColor's six digits as fractions 0..1 with the given alpha. A value that is neither a name of
// the table nor six hex digits is a ProgrammingError.
RGBA getRGBAColor(const std::optional<std::string>& colorNameOrHexValue = std::nullopt, double alpha = 1);
inline RGBA getRGBAColor(const char* colorNameOrHexValue, double alpha = 1) {
    return colorNameOrHexValue ? getRGBAColor(std::optional<std::string>(colorNameOrHexValue), alpha)
                               : getRGBAColor(std::nullopt, alpha);
}

// True for exactly six hexadecimal digits.
bool isHexColor(const std::string& value);

// The table as read (an empty object when the file could not be read).
const nlohmann::json& getTable();
// Replaces the table read from the resources (tools and tests).
void setTable(nlohmann::json table);

}  // namespace core::helper::colorHelper
