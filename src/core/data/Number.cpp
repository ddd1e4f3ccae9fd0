/*
 * Turns JSON values into numbers, with toNumber deciding what counts as numeric for text and
 * fractions. The stricter readers add their own range or whole-number test to its result. Failure
 * is an empty optional, except in toId, which gives 0, and isTrue, which gives false.
 */
#include "core/data/Number.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>

#include "core/helper.h"

namespace core::data {

namespace {
// [+-] digits [. digits] [(e|E) [+-] digits], with digits on at least one side of the point.
bool isDecimal(std::string_view s) {
    std::size_t i = 0;
    auto digits = [&] {
        const std::size_t from = i;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
        return i - from;
    };
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t mantissa = digits();
    if (i < s.size() && s[i] == '.') {
        ++i;
        mantissa += digits();
    }
    // Digits on both sides of the point are added up: ".5" and "5." each count 1 and pass, while
    // "." and "+" count 0 and fail.
    if (mantissa == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        if (digits() == 0) return false;
    }
    // Anything left over rejects the text: "0x10" stops after the first 0.
    return i == s.size();
}
}  // namespace

std::optional<double> toNumber(const nlohmann::json& value) {
    if (value.is_number()) return value.get<double>();
    if (!value.is_string()) return std::nullopt;
    const std::string& text = value.get_ref<const std::string&>();
    std::size_t begin = 0, end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    const std::string trimmed = text.substr(begin, end - begin);
    // Must precede strtod, which would also take hexadecimal, "inf" and "nan", and would read
    // "12abc" as 12.
    if (!isDecimal(trimmed)) return std::nullopt;
    const double number = std::strtod(trimmed.c_str(), nullptr);
    // A well-formed text can still overflow: "1e999" becomes infinity.
    if (!std::isfinite(number)) return std::nullopt;
    return number;
}

std::optional<std::int64_t> toInteger(const nlohmann::json& value) {
    // Asked first because is_number_integer is also true for unsigned values, and one above the
    // signed maximum would turn negative.
    if (value.is_number_unsigned()) {
        const auto u = value.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
        return static_cast<std::int64_t>(u);
    }
    // Read directly, not through a double, which cannot hold every integer above 2^53:
    // 9007199254740993 would become 9007199254740992.
    if (value.is_number_integer()) return value.get<std::int64_t>();
    const auto n = toNumber(value);
    if (!n) return std::nullopt;
    // Truncates toward zero, so "-2.7" gives -2.
    const double whole = std::trunc(*n);
    // 2^63 is exactly representable; every double below it in magnitude converts safely.
    constexpr double LIMIT = 9223372036854775808.0;
    // The lower bound is included because -2^63 fits the type, the upper one excluded because 2^63
    // does not.
    if (!(whole >= -LIMIT && whole < LIMIT)) return std::nullopt;
    return static_cast<std::int64_t>(whole);
}

std::optional<double> numberField(const nlohmann::json& record, const char* key) {
    if (!record.is_object()) return std::nullopt;
    auto it = record.find(std::string_view(key));
    if (it == record.end()) return std::nullopt;
    return toNumber(*it);
}

// A real id of 0 and an unreadable value look the same to the caller.
std::int64_t toId(const nlohmann::json& value) { return toInteger(value).value_or(0); }

std::optional<int> toIndex(const nlohmann::json& value) {
    auto n = toNumber(value);
    // "3.0" gives 3 and 2.5 gives none. The range test also makes the cast to int below well
    // defined.
    if (!n || *n < 0 || *n > 1000000 || std::floor(*n) != *n) return std::nullopt;
    return static_cast<int>(*n);
}

std::optional<double> toCountdown(double seconds, const char* what) {
    // NaN fails both comparisons and so is reported like a value out of range.
    if (seconds >= 0 && seconds <= MAX_COUNTDOWN_SECONDS) return seconds;
    core::helper::debug::print(std::string("server record: ") + what + " out of range");
    return std::nullopt;
}

bool isTrue(const nlohmann::json& record, const char* key) {
    if (!record.is_object()) return false;
    auto it = record.find(std::string_view(key));
    return it != record.end() && it->is_boolean() && it->get<bool>();
}

}  // namespace core::data
