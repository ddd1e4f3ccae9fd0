// Error reports over the lobby and game connections to the devserver's "Error.log".
#include <gtest/gtest.h>

#include "HttpServer.h"
#include "NetSupport.h"
#include "connection/Connection.h"
#include "core/ErrorHandler.h"
#include "core/helper/errorReport.h"
#include "gameconfig.h"

using nlohmann::json;

namespace {

// Connects an `ErrorHandler` to a real devserver through two connections, so a report is checked
// as it arrives and not as it was built. The handler's options are lambdas over the fixture's
// fields: a test changes the login state or character id, logs something, and the next report
// picks up the new values. Sending is asynchronous, so `reportsAfter` pumps the runtime until
// enough reports have arrived. The game configuration is global; it is saved on construction and
// put back in `TearDown`.
struct ErrorHandlerTest : ::testing::Test {
    platform::Runtime rt{{.manualClock = true}};
    devserver::HttpServer server;
    connection::Connection lobby, game;
    nettest::DebugCapture debug;
    GameConfig savedConfig = gameconfig();
    bool characterLoggedIn = false;
    std::int64_t characterId = 0;
    std::vector<json> infoBoxes;
    std::unique_ptr<core::ErrorHandler> handler;

    void SetUp() override {
        ASSERT_TRUE(server.start());
        lobby.setUrl(server.lobbyUrl());
        game.setUrl(server.gameUrl());
        gameconfig().environment = "dev";
        core::ErrorHandlerOptions o;
        // The handler decides which connection carries the report; this only maps the flag to one
        // of the two and sends the params on.
        o.send = [this](bool overGame, const json& params) {
            connection::CallOptions call;
            call.params = params;
            (overGame ? game : lobby).call("Error.log", std::move(call));
        };
        o.isCharacterLoggedIn = [this] { return characterLoggedIn; };
        o.characterId = [this] { return characterId; };
        // The fraction tests the rounding in the memory warning's text: 2047.6 is written as
        // 2048KB.
        o.programMemoryKb = [] { return 2047.6; };
        // Given in bytes: 3.5 * 1048576 is written as 3.500MB.
        o.textureMemoryBytes = [] { return 3.5 * 1048576; };
        o.showInfoBox = [this](const json& p) { infoBoxes.push_back(p); };
        handler = std::make_unique<core::ErrorHandler>(o);
    }
    void TearDown() override {
        // The handler goes first, because its lambdas use the fixture and it should not see the
        // configuration change.
        handler.reset();
        gameconfig() = savedConfig;
    }
    // Waits for at least `n` reports in total since the server's start and returns all of them,
    // not just the new ones. The callers compare the size afterwards to catch one too many.
    std::vector<std::pair<std::string, json>> reportsAfter(std::size_t n) {
        EXPECT_TRUE(nettest::pumpUntil(rt, [&] { return server.errorReports().size() >= n; }));
        return server.errorReports();
    }
};

TEST_F(ErrorHandlerTest, ReportsGoOverTheLobbyUntilACharacterIsLoggedInThenOverTheGame) {
    handler->logError("before login", json{{"step", 1}});
    auto reports = reportsAfter(1);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].first, "lobby");
    EXPECT_EQ(reports[0].second["characterId"], 0);
    EXPECT_EQ(reports[0].second["message"], "[error] before login");
    EXPECT_EQ(reports[0].second["environment"], "dev");
    EXPECT_EQ(reports[0].second["os"], "linux");
    EXPECT_EQ(reports[0].second["deviceType"], "desktop");

    // The lobby reports a character login; the snapshot then sets the character's id.
    characterLoggedIn = true;
    characterId = 4711;
    // A title that is a number becomes text: "[warning] 12".
    handler->logWarning(12, nullptr);
    // This goes through the free helper and not the handler object, and must still arrive as a
    // report of the same handler.
    core::helper::errorReport::logInfo("from a helper");
    reports = reportsAfter(3);
    ASSERT_EQ(reports.size(), 3u);
    // The two reports are separate requests and may arrive in either order, so they are looked up
    // by message.
    std::map<std::string, json> byMessage;
    for (const auto& [endpoint, params] : reports) {
        if (params["message"] != "[error] before login") {
            EXPECT_EQ(endpoint, "game");
        }
        byMessage[params["message"]] = params;
    }
    EXPECT_EQ(byMessage["[warning] 12"]["characterId"], 4711);
    EXPECT_EQ(byMessage["[info] from a helper"]["characterId"], 4711);

    // After a restart the lobby carries them again.
    characterLoggedIn = false;
    characterId = 0;
    handler->logError("after restart");
    reports = reportsAfter(4);
    EXPECT_EQ(reports.back().first, "lobby");
    EXPECT_EQ(reports.back().second["characterId"], 0);
}

TEST_F(ErrorHandlerTest, ContentIsTextWithTheTracebackAndWithoutSecrets) {
    const std::string mark = core::ErrorHandler::TRACEBACK_MARK;
    struct Case {
        json content;
        std::string startsWith;
    };
    const std::vector<Case> cases = {
        {nullptr, "nil" + mark},
        {"plain", "plain" + mark},
        {3.5, "3.5" + mark},
        {json{{"session", "s-secret"}, {"nested", {{"password", "p-secret"}, {"level", 3}}}}, "table {\n"},
    };
    for (const auto& c : cases) {
        // Builds the report without sending it, so the traceback can be a fixed text.
        const json r = handler->buildReport("error", "t", c.content, "frame1\nframe2");
        const std::string content = r["content"];
        EXPECT_EQ(content.rfind(c.startsWith, 0), 0u) << content;
        // The length of "frame1\nframe2" is 6 + 1 + 6 = 13, so this cuts out exactly the mark and
        // the traceback at the end.
        EXPECT_EQ(content.substr(content.size() - mark.size() - 13), mark + "frame1\nframe2");
    }
    handler->logError("Login failed", json{{"session", "s-secret"}, {"pushToken", "t-secret"}, {"premiumData", "r"},
                                           {"accountSessionHash", "h-secret"}, {"code", "bad"}});
    const auto reports = reportsAfter(1);
    const std::string sent = reports.at(0).second.dump();
    // The report is dumped as JSON, which puts a backslash before each quote inside its content;
    // the pattern needs these too. Finding the harmless `code` shows that the table was written at
    // all.
    EXPECT_NE(sent.find("[code] => \\\"bad\\\""), std::string::npos) << sent;
    // The premium data is the single letter r, which occurs in ordinary words, so it is searched
    // for with its escaped quotes.
    for (const char* secret : {"s-secret", "t-secret", "h-secret", "\\\"r\\\""}) EXPECT_EQ(sent.find(secret), std::string::npos) << secret;
    for (const char* secret : {"s-secret", "t-secret", "h-secret"}) EXPECT_FALSE(debug.contains(secret)) << secret;
}

TEST_F(ErrorHandlerTest, UnhandledErrorsAndMemoryWarningsBecomeReports) {
    // The guard catches the exception and hands it to the error handling; it must not leave this
    // line.
    rt.guard([] { throw std::runtime_error("boom in a timer"); }, "test");
    platform::Event warning{platform::event::MEMORY_WARNING, json::object()};
    rt.events().dispatchEvent(warning);
    const auto reports = reportsAfter(2);
    ASSERT_EQ(reports.size(), 2u);
    std::map<std::string, json> byMessage;
    for (const auto& r : reports) byMessage[r.second["message"]] = r.second;
    ASSERT_EQ(byMessage.size(), 2u);
    // The error's full message is not fixed here, so it is found by its prefix. With exactly two
    // entries, checked above, the one that is not first must be the other.
    const auto error = byMessage.begin()->first.rfind("[error]", 0) == 0 ? byMessage.begin()->second
                                                                           : std::next(byMessage.begin())->second;
    EXPECT_NE(error["message"].get<std::string>().find("boom in a timer"), std::string::npos);
    const std::string text = "Event.name: memoryWarning\nSystem Memory: 2048KB\nTexture Memory:3.500MB";
    ASSERT_TRUE(byMessage.count("[warning] Memory"));
    EXPECT_EQ(byMessage["[warning] Memory"]["content"].get<std::string>().rfind(text + core::ErrorHandler::TRACEBACK_MARK, 0), 0u);
    ASSERT_EQ(infoBoxes.size(), 1u);
    EXPECT_EQ(infoBoxes[0], json({{"title", "Warning: Memory usage!"}, {"description", text}}));

    // The handler was made while the environment was "dev"; the change takes effect because the
    // environment is read when the event comes.
    gameconfig().environment = "live";
    rt.events().dispatchEvent(warning);
    EXPECT_EQ(infoBoxes.size(), 1u);  // reported, but no box in "live"
}

}  // namespace
