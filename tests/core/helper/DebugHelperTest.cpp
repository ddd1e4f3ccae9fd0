/*
 * Checks the debug output: which values are written, how tables are laid out, which entries are
 * masked and how large a dump may grow. Written lines are collected in debugLines, while redact()
 * and formatTable() are also called directly and their results examined. Masking goes by key name,
 * at each depth and inside lists, and printTable() applies it before anything is written.
 */
#include <string>
#include <vector>

#include "../RuntimeFixture.h"
#include "core/helper.h"

namespace {

namespace dbg = core::helper::debug;
using nlohmann::json;

class DebugHelperTest : public coretest::RuntimeTest {};

TEST_F(DebugHelperTest, WritesOnlyTextsAndOnlyOutsideLive) {
    dbg::print("hello");
    dbg::print(json(5));
    dbg::print(json("from json"));
    // From here on neither texts nor tables are written. The number 5 above was dropped for
    // another reason: print() takes texts alone.
    dbg::setEnvironment("live");
    dbg::print("hidden");
    dbg::printTable(json{{"a", 1}});
    EXPECT_EQ(debugLines, (std::vector<std::string>{"hello", "from json"}));
}

TEST_F(DebugHelperTest, RedactsSecretsAtEveryDepth) {
    json request{{"session", "s1"},
                 {"method", "Lobby.login"},
                 {"params",
                  {{"password", "pw"},
                   {"pass", "p"},
                   {"characterSessionHash", "h"},
                   {"list", json::array({{{"pushToken", "t"}}, {{"token", "t2"}}})},
                   {"store", {{"receipt", "r"}, {"Payload", "pl"}, {"premiumData", {{"x", 1}}}}},
                   {"sessionName", "kept"}}}};
    // A masked key loses its whole value, even a table such as premiumData. The request itself is
    // not altered; redact() returns a copy.
    json safe = dbg::redact(request);
    EXPECT_EQ(safe, (json{{"session", "***"},
                          {"method", "Lobby.login"},
                          {"params",
                           {{"password", "***"},
                            {"pass", "***"},
                            {"characterSessionHash", "***"},
                            {"list", json::array({{{"pushToken", "***"}}, {{"token", "***"}}})},
                            {"store", {{"receipt", "***"}, {"Payload", "***"}, {"premiumData", "***"}}},
                            {"sessionName", "kept"}}}}));
}

TEST_F(DebugHelperTest, PrintTableWritesNestedDumpWithoutSecrets) {
    dbg::printTable(json{{"a", "x"}, {"bb", {{"c", 1}}}, {"password", "secret"}});
    ASSERT_EQ(debugLines.size(), 7u);
    EXPECT_EQ(debugLines[0], "table {");
    EXPECT_EQ(debugLines[1], "  [a] => \"x\"");
    EXPECT_EQ(debugLines[2], "  [bb] => table {");
    EXPECT_EQ(debugLines[3], std::string(2 + 2 + 8, ' ') + "[c] => 1");
    // The text "  [bb] => " is 10 characters long, so the closing brace stands under the word
    // "table" and the inner entries are two further in, at 12.
    EXPECT_EQ(debugLines[4], std::string(2 + 2 + 6, ' ') + "}");
    EXPECT_EQ(debugLines[5], "  [password] => \"***\"");
    EXPECT_EQ(debugLines[6], "}");
    for (const auto& l : debugLines) EXPECT_EQ(l.find("secret"), std::string::npos);

    debugLines.clear();
    dbg::printTable(json::array({"p"}));
    // List entries are numbered from 1, not from 0.
    EXPECT_EQ(debugLines.at(1), "  [1] => \"p\"");
    debugLines.clear();
    dbg::printTable(json("plain"));
    EXPECT_EQ(debugLines, (std::vector<std::string>{"  plain"}));
}

// Secret names in any case: the lobby's own wire name is "accountSessionhash".
TEST_F(DebugHelperTest, SecretNamesAreMatchedInAnyCase) {
    for (const char* key : {"accountSessionhash", "ACCOUNTSESSIONHASH", "characterSessionHash", "Session", "PASSWORD",
                            "PushToken", "payload", "premiumdata", "Token"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(dbg::redact(json{{key, "secret"}})[key], "***");
    }
    // Names are compared whole: "hashes" and "passes" contain a masked word but stay readable.
    for (const char* key : {"sessionName", "hashes", "passes"}) EXPECT_EQ(dbg::redact(json{{key, "kept"}})[key], "kept") << key;
}

// A value nested 200,000 deep is printed and redacted within the bounds, without addresses.
TEST_F(DebugHelperTest, DumpsAreBoundedInDepthAndLengthAndShowNoAddresses) {
    json deep = 1;
    // Moves the value inwards on each round; copying it would repeat the growing nest 200,000
    // times.
    for (int i = 0; i < 200000; ++i) deep = json::array({std::move(deep)});
    const auto lines = dbg::formatTable(deep);
    // Each printed level has an opening and a closing line, hence twice the depth. The middle line
    // is the innermost one and carries the marker for what was cut off.
    EXPECT_LE(lines.size(), 2 * dbg::MAX_PRINT_DEPTH + 2);
    EXPECT_NE(lines[lines.size() / 2].find("table { ... }"), std::string::npos) << lines[lines.size() / 2];
    const json safe = dbg::redact(deep);
    json::const_pointer walk = &safe;
    std::size_t levels = 0;
    // Walks down by pointer, without copying a level. The descent ends where redact() put the text
    // "table" in place of the remaining nest.
    while (walk->is_array()) {
        walk = &(*walk)[0];
        ++levels;
    }
    EXPECT_EQ(levels, dbg::MAX_REDACT_DEPTH);
    EXPECT_EQ(*walk, "table");

    // 5000 entries of 3000 characters exceed the line limit and the text limit at the same time.
    json wide = json::object();
    for (int i = 0; i < 5000; ++i) wide["k" + std::to_string(i)] = std::string(3000, 'v');
    const auto many = dbg::formatTable(wide);
    EXPECT_LE(many.size(), dbg::MAX_PRINT_LINES + 2);
    // The cut is marked just before the closing brace. The 64 extra characters below leave room
    // for indent, key and marks around the shortened text.
    EXPECT_EQ(many[many.size() - 2], "  ...");
    for (const auto& line : many) EXPECT_LE(line.size(), dbg::MAX_PRINT_TEXT + 64);

    dbg::printTable(json{{"a", {{"b", json::array({1})}}}});
    for (const auto& line : debugLines) EXPECT_EQ(line.find("0x"), std::string::npos) << line;
    EXPECT_EQ(debugLines.at(1), "  [a] => table {");
}

}  // namespace
