#pragma once
// The one way to decode JSON that comes from outside (servers, sockets, cache files, downloads):
// a document larger than its size bound or nested deeper than the depth bound is refused before
// it is built, so that no later copy, dump or walk of it can run out of stack or memory.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace platform::json {

// Arrays and objects inside one another; deeper documents are refused.
inline constexpr std::size_t MAX_DEPTH = 256;
// Default size bound of one document.
inline constexpr std::size_t MAX_BYTES = 16u << 20;

struct Limits {
    std::size_t maxBytes = MAX_BYTES;
    std::size_t maxDepth = MAX_DEPTH;
};

// The deepest nesting of arrays and objects in the text (brackets inside strings do not count);
// stops counting once `stopAbove` is passed and returns that depth.
std::size_t nestingDepth(std::string_view text, std::size_t stopAbove = MAX_DEPTH);

// The decoded document, or nothing with `error` (when given) saying why: too large, too deep or
// not JSON. Never throws.
std::optional<nlohmann::json> parseBounded(std::string_view text, const Limits& limits = {},
                                           std::string* error = nullptr);

}  // namespace platform::json
