// The client's start-up path against the devserver, on the manual clock without a window.
#include <chrono>
#include <filesystem>
#include <thread>

#include <optional>

#include <gtest/gtest.h>

#include "HttpServer.h"
#include "Startup.h"
#include "support/ClientRoad.h"
#include "core/application/view/Manager.h"
#include "core/helper/debugHelper.h"
#include "platform/display/Text.h"
#include "platform/net/Http.h"
#include "platform/scene/SceneManager.h"
#include "lobby/view/scene/Error.h"

namespace {

// Every text shown under `object`, in drawing order.
void collectTexts(const platform::DisplayObjectPtr& object, std::vector<std::string>& out) {
    if (auto text = std::dynamic_pointer_cast<platform::Text>(object)) out.push_back(text->text());
    if (auto group = std::dynamic_pointer_cast<platform::Group>(object))
        for (const auto& child : group->children()) collectTexts(child, out);
}
std::vector<std::string> textsOf(const platform::DisplayObjectPtr& object) {
    std::vector<std::string> out;
    collectTexts(object, out);
    return out;
}

// Runs passes of the loop without moving the clock until `done`; real time is the way out.
bool pumpUntil(platform::Runtime& rt, const std::function<bool()>& done, double realMs = 5000) {
    const auto end = testsupport::wayOut(realMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        rt.step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

class StartupPath : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.start());
        // These cases stop at the lobby's "main" scene: the device login gets no answer.
        server.dropMethod("Account.loginDevice");
        dataRoot = std::filesystem::temp_directory_path() / ("orv-startup-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dataRoot);
        makeEngine();
        connection::lobby().setSession("");
        config.environment = "dev";
        config.version = "1.00.0";
        config.lookUpServerUrl = server.lookUpBaseUrl();
        config.lobbyUrl.reset();
        config.defaultRound.reset();
    }
    void TearDown() override {
        resetClient();
        engine.reset();
        std::filesystem::remove_all(dataRoot);
    }
    void makeEngine() {
        engine = std::make_unique<platform::Engine>(platform::EngineOptions{.graphics = false,
                                                                            .manualClock = true,
                                                                            .resourceDir = ORV_RESOURCE_DIR,
                                                                            .dataRoot = dataRoot,
                                                                            .audioDriver = "dummy"});
    }
    // Drops what a start-up installed, and the engine with it, for a fresh start-up.
    void resetClient() {
        testsupport::dropStartup(startup);
        connection::lobby().setSession("");
    }
    platform::Runtime& rt() { return engine->runtime(); }
    bool lobbyInitialised() { return core::lobbyApplication() && core::lobbyApplication()->initialized; }

    devserver::HttpServer server;
    std::filesystem::path dataRoot;
    std::unique_ptr<platform::Engine> engine;
    GameConfig config;
    std::shared_ptr<Startup> startup;
};

TEST_F(StartupPath, InstallsTheGlobalsInOrderAndStartsTheLobbyOnce) {
    // Left from before the run: a bus listener, a pending timer, debug output switched off.
    bool staleHeard = false, staleFired = false;
    core::globalEvent().addListener("probe", [&](const core::GlobalEvent::Sender&, const nlohmann::json&) { staleHeard = true; });
    core::timer().performWithDelay(10, [&](const platform::TimerEvent&) { staleFired = true; }, "stale");
    core::helper::debugHelper::setEnvironment("live");
    std::vector<std::string> debugLines;
    core::helper::debugHelper::setSink([&](const std::string& line) { debugLines.push_back(line); });
    startup = startClient(*engine, config);

    EXPECT_EQ(gameconfig().environment, "dev");
    core::globalEvent().sendEvent("probe");
    rt().advance(20);
    EXPECT_FALSE(staleHeard);  // the bus is the run's own, installed before the applications
    EXPECT_FALSE(staleFired);  // so is the timer

    ASSERT_NE(core::lobbyApplication(), nullptr);
    EXPECT_EQ(core::lobbyApplication()->getName(), "lobby");
    EXPECT_EQ(core::gameApplication()->getName(), "game");
    ASSERT_NE(core::suspendResumeHandler(), nullptr);
    EXPECT_TRUE(core::suspendResumeHandler()->isEnabled());
    EXPECT_EQ(gameconfig().lookUpServerUrl, server.lookUpBaseUrl());

    ASSERT_TRUE(pumpUntil(rt(), [&] { return lobbyInitialised(); }));
    rt().advance(100);
    EXPECT_EQ(server.lookUpCount(), 1);
    EXPECT_EQ(gameconfig().lobbyUrl, server.lobbyUrl());  // stored for the rest of the run
    EXPECT_EQ(connection::lobby().server.getUrl(), server.lobbyUrl());
    EXPECT_EQ(engine->scenes().getSceneName("current"), "lobby.main");
    EXPECT_FALSE(core::gameApplication()->initialized);
    // The helper's debug output followed the build's environment before the lobby asked anything.
    EXPECT_NE(std::find(debugLines.begin(), debugLines.end(), server.lobbyUrl()), debugLines.end());
    core::helper::debugHelper::resetSink();
}

TEST_F(StartupPath, PerformanceMeterShowsInDevAndExternalOnly) {
    struct Case { const char* environment; bool shown; };
    for (const Case c : {Case{"live", false}, Case{"dev", true}, Case{"external", true}}) {
        config.environment = c.environment;
        config.lobbyUrl = server.lobbyUrl();
        startup = startClient(*engine, config);
        EXPECT_EQ(startup->performanceMeter() != nullptr, c.shown) << c.environment;
        if (c.shown) {
            auto meter = startup->performanceMeter();
            platform::DisplayEvent tap;
            tap.name = "tap";
            rt().advanceFrames(3);
            EXPECT_NE(meter->text()->text().find("FPS"), std::string::npos);
            meter->text()->dispatchEvent(tap);
            EXPECT_FALSE(meter->isRefreshing());
            EXPECT_LT(meter->text()->alpha, 0.5);
            const std::string frozen = meter->text()->text();
            rt().advance(2000);
            EXPECT_EQ(meter->text()->text(), frozen);
            meter->text()->dispatchEvent(tap);
            EXPECT_TRUE(meter->isRefreshing());
            EXPECT_DOUBLE_EQ(meter->text()->alpha, 1);
        }
        resetClient();
        engine.reset();
        makeEngine();
    }
}

TEST_F(StartupPath, WithLobbyUrlInTheBuildNoLookUpIsMade) {
    config.lobbyUrl = server.lobbyUrl();
    startup = startClient(*engine, config);
    ASSERT_TRUE(pumpUntil(rt(), [&] { return lobbyInitialised(); }));
    rt().advance(500);
    EXPECT_EQ(server.lookUpCount(), 0);
    EXPECT_EQ(engine->scenes().getSceneName("current"), "lobby.main");
}

TEST_F(StartupPath, ErrorReportsCarryTheGameCharactersIdOnceTheGameHasIt) {
    config.lobbyUrl = server.lobbyUrl();
    startup = startClient(*engine, config);
    ASSERT_TRUE(pumpUntil(rt(), [&] { return lobbyInitialised(); }));
    auto account = core::lobbyApplication()->getModel<lobby::model::Account>("account");
    ASSERT_NE(account, nullptr);
    account->currentCharacter = account->addCharacter(1, "Ada", "de", "w1");

    startup->errorHandler().logError("before the game's models");
    ASSERT_TRUE(pumpUntil(rt(), [&] { return server.errorReports().size() == 1; }));
    EXPECT_EQ(server.errorReports()[0].second["characterId"], 0);

    auto gameApp = core::gameApplication();
    gameApp->init();
    ASSERT_TRUE(pumpUntil(rt(), [&] { return gameApp->initialized; }));
    auto character = gameApp->getModel<game::model::Character>("character");
    ASSERT_NE(character, nullptr);
    character->id = 4711;
    startup->errorHandler().logError("with the character");
    // Other reports (a network warning of the game's own calls) may come in between.
    auto reportWithCharacter = [&]() -> std::optional<nlohmann::json> {
        for (const auto& report : server.errorReports())
            if (report.second.value("message", "") == "[error] with the character") return report.second;
        return std::nullopt;
    };
    ASSERT_TRUE(pumpUntil(rt(), [&] { return reportWithCharacter().has_value(); }));
    EXPECT_EQ((*reportWithCharacter())["characterId"], 4711);
}

TEST_F(StartupPath, PushTokenBeforeLoginReachesTheNotificationsControllerOnceAfterTheSessionIsSet) {
    startup = startClient(*engine, config);
    rt().events().dispatchEvent({platform::event::NOTIFICATION, {{"type", "remoteRegistration"}, {"token", "tok-1"}}});
    ASSERT_TRUE(pumpUntil(rt(), [&] { return lobbyInitialised(); }));
    rt().advance(1000);  // no session yet: nothing is sent
    EXPECT_TRUE(server.callsOf("Account.registerPushToken").empty());

    // Other lobby calls (error reports among them) may go out meanwhile: count the token's own.
    connection::lobby().setSession("account-session");
    rt().advance(200);
    ASSERT_TRUE(pumpUntil(rt(), [&] { return !server.callsOf("Account.registerPushToken").empty(); }));
    rt().advance(2500);
    testsupport::awaitAnswers(rt());  // a second call would have been answered
    const auto calls = server.callsOf("Account.registerPushToken");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].request["params"]["pushToken"], "tok-1");
    EXPECT_EQ(calls[0].request["session"], "account-session");
}

TEST_F(StartupPath, ResumeBeforeTheGameIsInitialisedRestartsTheClient) {
    config.lobbyUrl = server.lobbyUrl();
    startup = startClient(*engine, config);
    auto handler = core::suspendResumeHandler();
    auto lobbyApp = core::lobbyApplication();
    ASSERT_TRUE(pumpUntil(rt(), [&] { return lobbyInitialised(); }));
    auto modelsBefore = lobbyApp->model;
    int suspends = 0;
    handler->addSuspendListener([&] { ++suspends; });
    bool pendingTimerFired = false;
    core::timer().performWithDelay(5000, [&](const platform::TimerEvent&) { pendingTimerFired = true; });

    rt().events().dispatchEvent({platform::event::SYSTEM, {{"type", "applicationSuspend"}}});
    ASSERT_EQ(suspends, 1);
    rt().events().dispatchEvent({platform::event::SYSTEM, {{"type", "applicationResume"}}});
    EXPECT_FALSE(handler->isEnabled());
    EXPECT_TRUE(lobbyApp->initialized);  // the game is destroyed first

    rt().advance(1999);  // the game's destroy takes 1000 ms, then the lobby's
    EXPECT_FALSE(handler->isEnabled());
    EXPECT_FALSE(lobbyApp->initialized);
    rt().advance(1);
    EXPECT_TRUE(handler->isEnabled());
    ASSERT_TRUE(pumpUntil(rt(), [&] { return lobbyInitialised(); }));  // after its translations
    EXPECT_NE(lobbyApp->model, modelsBefore);  // made anew
    EXPECT_EQ(engine->scenes().getSceneName("current"), "lobby.main");
    rt().advance(5000);
    EXPECT_FALSE(pendingTimerFired);
    rt().events().dispatchEvent({platform::event::SYSTEM, {{"type", "applicationSuspend"}}});
    EXPECT_EQ(suspends, 1);  // the restart dropped the listener
}

TEST_F(StartupPath, UnreachableLookUpShowsItsSceneAndTriesAgainEveryThreeSeconds) {
    config.lookUpServerUrl = "http://127.0.0.1:1/lookup/";
    startup = startClient(*engine, config);
    ASSERT_TRUE(pumpUntil(rt(), [&] {
        return engine->scenes().getSceneName("current") == std::optional<std::string>("lobby.lookupservererror");
    })) << engine->scenes().getSceneName("current").value_or("none");
    EXPECT_FALSE(lobbyInitialised());
    rt().advance(200);  // the scene is fully shown: its retries start

    gameconfig().lookUpServerUrl = server.lookUpBaseUrl();  // reachable from now on
    rt().advance(2900);
    EXPECT_EQ(server.lookUpCount(), 0);
    rt().advance(100);
    ASSERT_TRUE(pumpUntil(rt(), [&] { return lobbyInitialised(); }));
    rt().advance(500);
    EXPECT_EQ(engine->scenes().getSceneName("current"), "lobby.main");
    rt().advance(6000);  // the retries ended with the scene
    EXPECT_EQ(server.lookUpCount(), 1);
}

TEST_F(StartupPath, RestartWhileTheLookUpIsOnItsWayIgnoresItsAnswerAndRunsOneInitChain) {
    server.setLookUpDelay(300);
    startup = startClient(*engine, config);
    auto handler = core::suspendResumeHandler();
    // A resume before anything is initialised restarts the client while the look-up is on its way.
    rt().events().dispatchEvent({platform::event::SYSTEM, {{"type", "applicationResume"}}});
    ASSERT_FALSE(handler->isEnabled());
    rt().advance(1500);  // the game is destroyed; the lobby's destroy has begun
    // The first look-up's answer arrives during the lobby's destroy: it is ignored.
    ASSERT_TRUE(pumpUntil(rt(), [&] { return server.lookUpCount() == 1 && platform::http().activeCount() == 0; }));
    EXPECT_TRUE(server.callsOf("Loca.get").empty());
    server.setLookUpDelay(0);
    rt().advance(500);  // the restart's continuation: the lobby's init and the handler enabled
    EXPECT_TRUE(handler->isEnabled());
    ASSERT_TRUE(pumpUntil(rt(), [&] { return lobbyInitialised(); }));
    rt().advance(500);
    EXPECT_EQ(server.lookUpCount(), 1);  // the URL the first answer stored serves the new init
    EXPECT_EQ(server.callsOf("Loca.get").size(), 1u);
    EXPECT_EQ(engine->scenes().getSceneName("current"), "lobby.main");
}

TEST_F(StartupPath, RetriesOfTheLookUpWaitForTheOneOnItsWay) {
    config.lookUpServerUrl = "http://127.0.0.1:1/lookup/";
    startup = startClient(*engine, config);
    ASSERT_TRUE(pumpUntil(rt(), [&] {
        return engine->scenes().getSceneName("current") == std::optional<std::string>("lobby.lookupservererror");
    }));
    rt().advance(200);
    gameconfig().lookUpServerUrl = server.lookUpBaseUrl();
    server.setLookUpDelay(300);
    rt().advance(3000);  // the first retry: a look-up on its way
    rt().advance(3000);  // the second finds it still on its way and asks nothing
    rt().advance(3000);
    ASSERT_TRUE(pumpUntil(rt(), [&] { return lobbyInitialised(); }));
    rt().advance(500);
    EXPECT_EQ(server.lookUpCount(), 1);
    EXPECT_EQ(server.callsOf("Loca.get").size(), 1u);
}

TEST_F(StartupPath, RefusedLookUpShowsTheFallbackTextWithVersionAndEnvironment) {
    config.version = "0.9.1";  // a version the look-up does not serve
    startup = startClient(*engine, config);
    ASSERT_TRUE(pumpUntil(rt(), [&] {
        return engine->scenes().getSceneName("current") == std::optional<std::string>("lobby.error");
    }));
    auto error = core::lobbyApplication()->view->getScene("error");
    ASSERT_NE(error, nullptr);
    const auto texts = textsOf(error->view());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "No version 0.9.1 server available for 'dev'. Please contact support."),
              texts.end());
    EXPECT_EQ(std::dynamic_pointer_cast<lobby::view::scene::Error>(error)->retryButton(), nullptr);  // it stays
}

// The texts of the lobby's screens come from the devserver's translations, none of them a raw key.
TEST_F(StartupPath, LobbyScreensShowTranslatedTexts) {
    startup = startClient(*engine, config);
    ASSERT_TRUE(pumpUntil(rt(), [&] { return lobbyInitialised(); }));
    auto lobbyApp = std::static_pointer_cast<lobby::Application>(core::lobbyApplication());
    std::vector<std::string> shown = textsOf(lobby::view::component::Reloading::create());
    lobbyApp->showError("lobby", lobbyApp->translate("lookup", "noConnection", nullptr, "(fallback)"), true);
    rt().advance(500);
    const auto errorTexts = textsOf(lobbyApp->view->getScene("error")->view());
    shown.insert(shown.end(), errorTexts.begin(), errorTexts.end());
    for (const auto& [category, key] : std::vector<std::pair<std::string, std::string>>{
             {"update", "title"}, {"update", "message"}, {"maintenance", "exit"}, {"maintenance", "message"},
             {"lookupServer", "errorMessage"}, {"splashNew", "errorMessage"}})
        shown.push_back(lobbyApp->translate(category, key));
    ASSERT_GE(shown.size(), 8u);
    for (const auto& text : shown) {
        EXPECT_FALSE(text.empty());
        EXPECT_FALSE(text.size() > 1 && text.front() == '*' && text.back() == '*') << text;
        EXPECT_NE(text, "(fallback)");
    }
}

}  // namespace
