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
    EXPECT_NE(debugLines[0].find(" {"), std::string::npos);
    EXPECT_EQ(debugLines[1], "  [a] => \"x\"");
    EXPECT_EQ(debugLines[2].substr(0, 10), "  [bb] => ");
    EXPECT_EQ(debugLines[2].substr(debugLines[2].size() - 2), " {");
    EXPECT_EQ(debugLines[3], std::string(2 + 2 + 8, ' ') + "[c] => 1");
    EXPECT_EQ(debugLines[4], std::string(2 + 2 + 6, ' ') + "}");
    EXPECT_EQ(debugLines[5], "  [password] => \"***\"");
    EXPECT_EQ(debugLines[6], "}");
    for (const auto& l : debugLines) EXPECT_EQ(l.find("secret"), std::string::npos);

    debugLines.clear();
    dbg::printTable(json::array({"p"}));
    EXPECT_EQ(debugLines.at(1), "  [1] => \"p\"");
    debugLines.clear();
    dbg::printTable(json("plain"));
    EXPECT_EQ(debugLines, (std::vector<std::string>{"  plain"}));
}

}  // namespace
