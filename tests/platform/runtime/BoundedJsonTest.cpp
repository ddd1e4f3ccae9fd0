// The bounded parse of outside JSON: depth and size bounds, brackets inside strings, and the values
// it decodes (those of nlohmann's own parser, kinds of numbers included).
#include <gtest/gtest.h>
#include <simdjson.h>

#include <thread>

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

// Same kinds and values all the way down (operator== takes 1, 1u and 1.0 for equal).
void expectSame(const nlohmann::json& got, const nlohmann::json& want, const std::string& path = "") {
    ASSERT_EQ(got.type(), want.type()) << "at " << path;
    if (got.is_object()) {
        ASSERT_EQ(got.size(), want.size()) << "at " << path;
        for (auto it = want.begin(); it != want.end(); ++it) {
            ASSERT_TRUE(got.contains(it.key())) << "at " << path << "." << it.key();
            expectSame(got[it.key()], it.value(), path + "." + it.key());
        }
    } else if (got.is_array()) {
        ASSERT_EQ(got.size(), want.size()) << "at " << path;
        for (std::size_t i = 0; i < got.size(); ++i) expectSame(got[i], want[i], path + "[" + std::to_string(i) + "]");
    } else {
        EXPECT_EQ(got, want) << "at " << path;
    }
}

TEST(BoundedJson, DecodesWhatNlohmannsParserDecodesAndRefusesWhatItRefuses) {
    const char* accepted[] = {
        R"({"cardId": 5, "hp": "7", "armor": 0, "delta": -3, "ratio": 0.25, "exp": 1e2, "whole": 1.0, "on": true,
            "off": false, "none": null, "list": [1, [], {}, [2, [3]]], "empty": {}})",
        "[9223372036854775807, -9223372036854775808, 9223372036854775808, 18446744073709551615]",
        "[18446744073709551616, -9223372036854775809]",  // beyond 64 bits
        R"({"a": 1, "b": 2, "a": 3})",                    // the last of repeated keys wins
        R"({"a": 1, "a": 2})",
        R"({"b": 1, "a": 2, "b": 3, "c": 4})",            // keys out of order
        R"({"a": 1, "ab": 2, "a": 3, "": 4, "ab": 5})",
        R"({"z": {"y": 1, "x": [{"b": 2, "a": 3}]}, "y": 4})",
        R"(["\u00e9\ud83d\ude00", "tab\t\"quote\"", "\u0000"])",
        "  \n\t 42 \r\n",
        "\"text\"",
    };
    for (const char* text : accepted) {
        SCOPED_TRACE(text);
        std::string error;
        const auto value = parseBounded(text, {}, &error);
        ASSERT_TRUE(value.has_value()) << error;
        expectSame(*value, nlohmann::json::parse(text));
    }
    const char* refused[] = {"[1, 2,]", "{\"a\" 1}", "[\"\xff\"]", "[NaN]", "[01]", "{} {}", "[1] x", "[1e400]"};
    for (const char* text : refused) {
        SCOPED_TRACE(text);
        std::string error;
        EXPECT_FALSE(parseBounded(text, {}, &error).has_value());
        EXPECT_EQ(error, "not JSON");
    }
}

// The fast parser picks its kernel by the CPU at run time; each kernel this machine runs refuses
// and accepts the same documents with the same messages, small ones (a parser kept per thread)
// and large ones (a parser of their own) alike.
TEST(BoundedJson, RefusalsDoNotDependOnTheFastParsersKernel) {
    const std::string padding(70u << 10, ' ');  // past the size of the kept parser
    struct Case {
        std::string name, text;
        std::string error;  // empty: accepted
    };
    const std::vector<Case> cases = {
        {"at the depth bound", nested(MAX_DEPTH), ""},
        {"one level deeper", nested(MAX_DEPTH + 1), "document nested deeper than 256 levels"},
        {"objects one level deeper", std::string(MAX_DEPTH + 1, '{') + std::string(MAX_DEPTH + 1, '}'),
         "document nested deeper than 256 levels"},
        {"too deep and no JSON", nested(MAX_DEPTH + 1, "x"), "document nested deeper than 256 levels"},
        {"at the bound with an integer beyond 64 bits", nested(MAX_DEPTH, "18446744073709551616"), ""},
        {"at the bound and no JSON", nested(MAX_DEPTH, "x"), "not JSON"},
    };
    const auto* saved = simdjson::get_active_implementation().operator->();
    int kernels = 0;
    for (const auto* kernel : simdjson::get_available_implementations()) {
        if (!kernel->supported_by_runtime_system()) continue;
        ++kernels;
        simdjson::get_active_implementation() = kernel;
        // A new thread makes its own kept parser with this kernel.
        std::thread([&] {
            for (const auto& c : cases) {
                for (const bool large : {false, true}) {
                    SCOPED_TRACE(kernel->name() + ": " + c.name + (large ? " (large)" : ""));
                    const std::string text = large ? padding + c.text : c.text;
                    std::string error;
                    const auto value = parseBounded(text, {}, &error);
                    EXPECT_EQ(value.has_value(), c.error.empty());
                    EXPECT_EQ(error, c.error);
                    if (value) {
                        EXPECT_EQ(*value, nlohmann::json::parse(text));
                    }
                }
            }
            // A bound of the caller's own, then the default again, on the same kept parser.
            std::string error;
            EXPECT_FALSE(parseBounded(nested(4), {.maxDepth = 3}, &error).has_value());
            EXPECT_EQ(error, "document nested deeper than 3 levels");
            EXPECT_TRUE(parseBounded(nested(3), {.maxDepth = 3}).has_value());
            EXPECT_TRUE(parseBounded(nested(MAX_DEPTH)).has_value());
        }).join();
    }
    simdjson::get_active_implementation() = saved;
    EXPECT_GE(kernels, 2) << "the fallback kernel and the CPU's own";
}

}  // namespace
