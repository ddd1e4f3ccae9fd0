/*
 * Reads loosely typed JSON as numbers, so that 5 and "5" mean the same to callers. toNumber holds
 * the rule and the other numeric readers go through it; isTrue stands apart and accepts only a
 * real boolean.
 */
#include "game/model/Number.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>

namespace game::model {

std::optional<double> toNumber(const nlohmann::json& value) {
    if (value.is_number()) return value.get<double>();
    if (!value.is_string()) return std::nullopt;
    const std::string& text = value.get_ref<const std::string&>();
    std::size_t begin = 0, end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    // Blank text is no number, rather than 0.
    if (begin == end) return std::nullopt;
    const std::string trimmed = text.substr(begin, end - begin);
    char* stop = nullptr;
    double number = std::strtod(trimmed.c_str(), &stop);
    // strtod must consume the whole text, so "12abc" gives nothing; the finite check drops "inf"
    // and overflows such as "1e999".
    if (stop != trimmed.c_str() + trimmed.size() || !std::isfinite(number)) return std::nullopt;
    return number;
}

std::optional<double> numberField(const nlohmann::json& record, const char* key) {
    if (!record.is_object()) return std::nullopt;
    auto it = record.find(key);
    if (it == record.end()) return std::nullopt;
    return toNumber(*it);
}

std::int64_t toId(const nlohmann::json& value) {
    auto n = toNumber(value);
    // Truncates towards zero, so 7.9 gives 7; an unreadable value gives 0, which callers cannot
    // tell from a real 0.
    return n ? static_cast<std::int64_t>(*n) : 0;
}

std::optional<int> toIndex(const nlohmann::json& value) {
    auto n = toNumber(value);
    // The range check comes before the cast, so the value fits an int.
    if (!n || *n < 0 || *n > 1000000 || std::floor(*n) != *n) return std::nullopt;
    return static_cast<int>(*n);
}

bool isTrue(const nlohmann::json& record, const char* key) {
    if (!record.is_object()) return false;
    auto it = record.find(key);
    return it != record.end() && it->is_boolean() && it->get<bool>();
}

}  // namespace game::model
