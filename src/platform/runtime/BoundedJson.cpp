#include "platform/runtime/BoundedJson.h"

#include <algorithm>

#include <simdjson.h>

namespace platform::json {

namespace {

// A decoded element as the value nlohmann's own parser makes of its text (integers from 0 up
// unsigned, below 0 signed; the last of repeated keys wins).
nlohmann::json toJson(simdjson::dom::element e) {
    using Type = simdjson::dom::element_type;
    switch (e.type()) {
    case Type::ARRAY: {
        simdjson::dom::array a;
        if (e.get(a) != simdjson::SUCCESS) break;
        nlohmann::json out = nlohmann::json::array();
        auto& items = out.get_ref<nlohmann::json::array_t&>();
        items.reserve(a.size());
        for (const simdjson::dom::element item : a) items.push_back(toJson(item));
        return out;
    }
    case Type::OBJECT: {
        simdjson::dom::object o;
        if (e.get(o) != simdjson::SUCCESS) break;
        nlohmann::json out = nlohmann::json::object();
        auto& members = out.get_ref<nlohmann::json::object_t&>();
        for (const auto [key, value] : o) {
            // Members in key order go to the end without a search.
            if (members.empty() || members.rbegin()->first < key) members.emplace_hint(members.end(), key, toJson(value));
            else members.insert_or_assign(std::string(key), toJson(value));
        }
        return out;
    }
    case Type::INT64: {
        const std::int64_t i = e.get_int64().value_unsafe();
        return i >= 0 ? nlohmann::json(static_cast<std::uint64_t>(i)) : nlohmann::json(i);
    }
    case Type::UINT64: return e.get_uint64().value_unsafe();
    case Type::DOUBLE: return e.get_double().value_unsafe();
    case Type::STRING: return std::string(e.get_string().value_unsafe());
    case Type::BOOL: return e.get_bool().value_unsafe();
    case Type::NULL_VALUE: break;
    }
    return nullptr;
}

}  // namespace

std::size_t nestingDepth(std::string_view text, std::size_t stopAbove) {
    std::size_t depth = 0, deepest = 0;
    bool inString = false, escape = false;
    for (const char c : text) {
        if (inString) {
            if (escape) escape = false;
            else if (c == '\\') escape = true;
            else if (c == '"') inString = false;
            continue;
        }
        switch (c) {
        case '"': inString = true; break;
        case '[':
        case '{':
            if (++depth > deepest) {
                deepest = depth;
                if (deepest > stopAbove) return deepest;
            }
            break;
        case ']':
        case '}':
            if (depth > 0) --depth;
            break;
        default: break;
        }
    }
    return deepest;
}

std::optional<nlohmann::json> parseBounded(std::string_view text, const Limits& limits, std::string* error) {
    auto refuse = [&](std::string why) -> std::optional<nlohmann::json> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    if (limits.maxBytes > 0 && text.size() > limits.maxBytes)
        return refuse("document of " + std::to_string(text.size()) + " bytes is larger than " +
                      std::to_string(limits.maxBytes));
    // The fast parser first, bounded to the same depth; what it refuses is scanned for depth, and
    // what is not too deep, such as an integer beyond 64 bits, goes to nlohmann's parser, which
    // decides. Each thread keeps a parser for small documents; one for a large document is let go
    // after it (its buffers are several times the text's size).
    constexpr std::size_t KEPT_PARSER_BYTES = 64u << 10;
    thread_local simdjson::dom::parser kept;
    std::optional<simdjson::dom::parser> own;
    simdjson::dom::parser& parser = text.size() <= KEPT_PARSER_BYTES ? kept : own.emplace();
    // The fast parser refuses a document whose depth reaches its own bound. A bound below the
    // limits' only sends more documents to the scan, so a huge one is capped.
    constexpr std::size_t MAX_FAST_DEPTH = 1u << 16;
    const std::size_t fastDepth = std::min(limits.maxDepth, MAX_FAST_DEPTH) + 1;
    const bool fastReady = parser.max_depth() == fastDepth ||
                           parser.allocate(std::max(text.size(), parser.capacity()), fastDepth) == simdjson::SUCCESS;
    simdjson::dom::element root;
    if (fastReady && parser.parse(text.data(), text.size()).get(root) == simdjson::SUCCESS) return toJson(root);
    if (nestingDepth(text, limits.maxDepth) > limits.maxDepth)
        return refuse("document nested deeper than " + std::to_string(limits.maxDepth) + " levels");
    nlohmann::json value = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (value.is_discarded()) return refuse("not JSON");
    return value;
}

}  // namespace platform::json
