// The bounded parse of outside JSON: depth and size bounds, and brackets inside strings.
#include <gtest/gtest.h>

#include "platform/runtime/BoundedJson.h"

namespace {

using platform::json::MAX_DEPTH;
using platform::json::parseBounded;

std::string nested(std::size_t depth, const std::string& inner = "1") {
    return std::string(depth, '[') + inner + std::string(depth, ']');
}

TEST(BoundedJson, RefusesDocumentsDeeperOrLargerThanTheBoundsOnly) {
    const std::string manyBrackets(5000, '[');
    struct Case {
        std::string name, text;
        std::size_t maxBytes;
        bool accepted;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"at the depth bound", nested(MAX_DEPTH), 1 << 20, true, ""},
        {"one level deeper", nested(MAX_DEPTH + 1), 1 << 20, false, "document nested deeper than 256 levels"},
        {"objects count as levels", std::string(MAX_DEPTH + 1, '{') + std::string(MAX_DEPTH + 1, '}'), 1 << 20, false,
         "document nested deeper than 256 levels"},
        {"brackets inside a text", "{\"a\":\"" + manyBrackets + "\"}", 1 << 20, true, ""},
        {"escaped quote before brackets", "[\"\\\"" + manyBrackets + "\"]", 1 << 20, true, ""},
        {"escaped backslash ends the text", "[\"\\\\\"," + nested(MAX_DEPTH) + "]", 1 << 20, false,
         "document nested deeper than 256 levels"},
        {"at the size bound", "[1,2]", 5, true, ""},
        {"one byte over", "[1,2] ", 5, false, "document of 6 bytes is larger than 5"},
        {"no JSON", "{\"a\":", 1 << 20, false, "not JSON"},
        {"nothing", "", 1 << 20, false, "not JSON"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        const auto value = parseBounded(c.text, {.maxBytes = c.maxBytes}, &error);
        EXPECT_EQ(value.has_value(), c.accepted);
        EXPECT_EQ(error, c.error);
        if (value) {
            EXPECT_EQ(*value, nlohmann::json::parse(c.text));
        }
    }
}

}  // namespace
