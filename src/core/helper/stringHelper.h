#pragma once
// helper.string: number and time formats, zero filling, first character to upper case.
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace core::helper::stringHelper {

// Digits grouped by three from the right with "." between groups (1234567 -> "1.234.567");
// a sign before and a decimal part after the digits stay as they are.
std::string formatNumber(std::int64_t number);
std::string formatNumber(double number);
inline std::string formatNumber(int number) { return formatNumber(static_cast<std::int64_t>(number)); }
// The same on a number's text; a text without any digit is a ProgrammingError.
std::string formatNumber(std::string_view text);
inline std::string formatNumber(const std::string& text) { return formatNumber(std::string_view(text)); }
inline std::string formatNumber(const char* text) { return formatNumber(std::string_view(text ? text : "")); }

struct FormatTimeOptions {
    bool hideHours = false;
};
// "hh:mm:ss", or "mm:ss" (minutes not capped) with hideHours. duration in whole seconds, >= 0.
std::string formatTime(std::int64_t duration, FormatTimeOptions options = {});

// The number as a whole decimal number, left-filled with "0" to `digits` places; never cut.
std::string fillZero(std::int64_t number, int digits = 4);
std::string fillZero(double number, int digits = 4);
inline std::string fillZero(int number, int digits = 4) { return fillZero(static_cast<std::int64_t>(number), digits); }
// A text that reads as a number counts as that number; any other text as 0.
std::string fillZero(std::string_view text, int digits = 4);
std::string fillZero(const char* text, int digits = 4);
inline std::string fillZero(const std::string& text, int digits = 4) { return fillZero(std::string_view(text), digits); }
// A JSON number or numeric text; any other value counts as 0.
std::string fillZero(const nlohmann::json& value, int digits = 4);

// str with its first character in upper case; "" stays "".
std::string firstCharacterToUpper(std::string_view str);
inline std::string firstCharacterToUpper(const std::string& str) { return firstCharacterToUpper(std::string_view(str)); }
inline std::string firstCharacterToUpper(const char* str) { return firstCharacterToUpper(std::string_view(str ? str : "")); }
// A JSON value that is not a text is a ProgrammingError.
std::string firstCharacterToUpper(const nlohmann::json& str);

// The text form of a number as the system writes it: whole numbers without a decimal part,
// others with up to 14 significant digits.
std::string numberToText(double number);

}  // namespace core::helper::stringHelper
