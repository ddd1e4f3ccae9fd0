/*
 * Turns numbers, durations and texts into display text, without keeping state. Most overloads only
 * convert their argument: formatNumber ends in the string_view version, which works on the digits
 * of a text, and fillZero ends in the int64 version.
 */
#include "core/helper/stringHelper.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/ProgrammingError.h"

namespace core::helper::stringHelper {

std::string numberToText(double number) {
    char buf[64];
    // Whole numbers below 1e15 are written in full. Larger ones, fractions, NaN and infinity take
    // the other format, so 1e15 becomes "1e+15".
    if (std::isfinite(number) && number == std::floor(number) && std::fabs(number) < 1e15)
        std::snprintf(buf, sizeof buf, "%.0f", number);
    else
        std::snprintf(buf, sizeof buf, "%.14g", number);
    return buf;
}

std::string formatNumber(std::int64_t number) { return formatNumber(std::string_view(std::to_string(number))); }
std::string formatNumber(double number) { return formatNumber(std::string_view(numberToText(number))); }

std::string formatNumber(std::string_view text) {
    std::size_t first = text.find_first_of("0123456789");
    if (first == std::string_view::npos)
        throw ProgrammingError("formatNumber: no digit in \"" + std::string(text) + "\"");
    // Only the first run of digits is grouped. "-1234567" splits into head "-", digits "1234567"
    // and an empty tail.
    std::size_t end = first + 1;
    while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
    std::string_view head = text.substr(0, first);
    std::string_view digits = text.substr(first, end - first);
    std::string_view tail = text.substr(end);
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A dot goes in where the count of digits still to come is a multiple of three: "1234"
        // gets it at i = 1. The test i > 0 keeps "123" from starting with one.
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += '.';
        grouped += digits[i];
    }
    return std::string(head) + grouped + std::string(tail);
}

std::string formatTime(std::int64_t duration, FormatTimeOptions options) {
    if (duration < 0) duration = 0;
    // 3725 gives 1 hour, rest 125, 2 minutes and 5 seconds: "01:02:05". With hideHours the hours
    // stay in the rest, so it gives "62:05".
    std::int64_t hours = options.hideHours ? 0 : duration / 3600;
    std::int64_t rest = duration - hours * 3600;
    std::int64_t minutes = rest / 60;
    std::int64_t seconds = rest - minutes * 60;
    auto two = [](std::int64_t v) {
        std::string s = std::to_string(v);
        return v < 10 ? "0" + s : s;
    };
    if (options.hideHours) return two(minutes) + ":" + two(seconds);
    return two(hours) + ":" + two(minutes) + ":" + two(seconds);
}

std::string fillZero(std::int64_t number, int digits) {
    std::string s = std::to_string(number < 0 ? -number : number);
    // The sign uses one of the places: -5 with 4 digits becomes "005" here and "-005" below. The
    // size test comes first because the unsigned subtraction would wrap for longer numbers.
    if (static_cast<int>(s.size()) < digits - (number < 0 ? 1 : 0))
        s.insert(0, static_cast<std::size_t>(digits - (number < 0 ? 1 : 0)) - s.size(), '0');
    return number < 0 ? "-" + s : s;
}

std::string fillZero(double number, int digits) {
    // NaN and infinity have no integer value to cast to, so they count as 0.
    if (!std::isfinite(number)) return fillZero(std::int64_t{0}, digits);
    return fillZero(static_cast<std::int64_t>(std::trunc(number)), digits);
}

std::string fillZero(std::string_view text, int digits) {
    // strtod needs a terminated text, which a string_view does not guarantee.
    std::string s(text);
    const char* begin = s.c_str();
    while (*begin && std::isspace(static_cast<unsigned char>(*begin))) ++begin;
    char* end = nullptr;
    double v = std::strtod(begin, &end);
    if (end == begin) return fillZero(std::int64_t{0}, digits);
    while (*end && std::isspace(static_cast<unsigned char>(*end))) ++end;
    // Anything but white space after the number makes the whole text count as 0: " 12 " is 12,
    // "12px" is 0.
    if (*end != '\0') return fillZero(std::int64_t{0}, digits);
    return fillZero(v, digits);
}

std::string fillZero(const char* text, int digits) { return fillZero(std::string_view(text ? text : ""), digits); }

std::string fillZero(const nlohmann::json& value, int digits) {
    // Tested before is_number, which is true for integers too; going through double would lose
    // digits above 2^53.
    if (value.is_number_integer()) return fillZero(value.get<std::int64_t>(), digits);
    if (value.is_number()) return fillZero(value.get<double>(), digits);
    if (value.is_string()) return fillZero(std::string_view(value.get_ref<const std::string&>()), digits);
    return fillZero(std::int64_t{0}, digits);
}

std::string firstCharacterToUpper(std::string_view str) {
    std::string s(str);
    // The cast to unsigned char is needed because toupper is undefined for negative char values.
    if (!s.empty()) s[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
    return s;
}

std::string firstCharacterToUpper(const nlohmann::json& str) {
    if (!str.is_string()) throw ProgrammingError("firstCharacterToUpper: not a text: " + str.dump());
    return firstCharacterToUpper(std::string_view(str.get_ref<const std::string&>()));
}

}  // namespace core::helper::stringHelper
