/*
 * Turns text into a slot number, or into nothing unless the whole text is one.
 */
#include "core/ObservableArray.h"

#include <charconv>

namespace core::detail {

std::optional<int> indexFromText(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    int v = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The end check rejects partly read text: " 7 " gives 7, "7a" gives none.
    if (ec != std::errc() || p != text.data() + text.size() || text.empty()) return std::nullopt;
    return v;
}

}  // namespace core::detail
