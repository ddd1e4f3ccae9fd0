#pragma once
// Reading numbers out of server records: a number may arrive as a JSON number or as numeric text.
#include <cstdint>
#include <optional>

#include <nlohmann/json.hpp>

namespace core::data {

// The value as a number: a JSON number, or a text that reads as a decimal number as a whole (sign,
// digits, decimal point, exponent; blanks around it allowed); none for anything else (absent,
// null, booleans, hexadecimal, infinities, other texts, records).
std::optional<double> toNumber(const nlohmann::json& value);
// The value as a whole number (a fraction is truncated); none when not numeric or outside the
// range of a 64-bit integer.
std::optional<std::int64_t> toInteger(const nlohmann::json& value);
// The member `key` of `record` as a number (none when absent or not numeric).
std::optional<double> numberField(const nlohmann::json& record, const char* key);
// A whole-number id: toInteger, 0 when that gives none.
std::int64_t toId(const nlohmann::json& value);
// A slot or list number: the value as a number when it is whole and from 0 to 1000000; none
// otherwise.
std::optional<int> toIndex(const nlohmann::json& value);
// The longest countdown a server may give, in seconds (ten years).
inline constexpr double MAX_COUNTDOWN_SECONDS = 10.0 * 366 * 24 * 3600;
// A countdown in seconds: the value when finite and from 0 to MAX_COUNTDOWN_SECONDS; none otherwise,
// reported once to the debug output under `what`.
std::optional<double> toCountdown(double seconds, const char* what);
// The member as a boolean that is exactly true.
bool isTrue(const nlohmann::json& record, const char* key);

}  // namespace core::data
