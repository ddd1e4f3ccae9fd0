#include "platform/runtime/BoundedJson.h"

namespace platform::json {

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
    if (nestingDepth(text, limits.maxDepth) > limits.maxDepth)
        return refuse("document nested deeper than " + std::to_string(limits.maxDepth) + " levels");
    nlohmann::json value = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (value.is_discarded()) return refuse("not JSON");
    return value;
}

}  // namespace platform::json
