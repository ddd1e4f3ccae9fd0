// The lobby's version check on a resume, against the devserver: an accepted version lets the resume
// go on to the game, a maintenance answer or a refused version stops it at the lobby.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>

#include "HttpServer.h"
#include "connection/Connection.h"
#include "core/GlobalEvent.h"
#include "support/Pump.h"
#include "core/SuspendResumeHandler.h"
#include "core/application/view/Manager.h"
#include "core/helper/colorHelper.h"
#include "core/helper/textHelper.h"
#include "game/Application.h"
#include "gameconfig.h"
#include "lobby/Application.h"
#include "lobby/controller/Application.h"
#include "platform/engine/Engine.h"
#include "platform/scene/SceneManager.h"

namespace {

// The path is fixed to the game's config directory under ORV_RESOURCE_DIR. A missing or malformed
// file makes parse throw, so the test fails in SetUp instead of running with an empty table.
nlohmann::json readConfig(const std::string& name) {
    std::ifstream in(std::string(ORV_RESOURCE_DIR) + "/game/config/" + name);
    return nlohmann::json::parse(in);
}

// Runs the real lobby and game applications in one engine against a local devserver. Each test
// gets a fresh fixture, but the application holders, the resume handler and the global event are
// process-wide, so SetUp fills them and TearDown must empty them.
class VersionCheck : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.start());
        // The road stops after the lobby's init: the device login gets no answer.
        server.dropMethod("Account.loginDevice");
        // The process id keeps test processes that run side by side out of each other's data.
        dataRoot = std::filesystem::temp_directory_path() / ("orv-version-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dataRoot);
        platform::EngineOptions options{.graphics = false,
                                        .manualClock = true,
                                        .resourceDir = ORV_RESOURCE_DIR,
                                        .dataRoot = dataRoot,
                                        .audioDriver = "dummy"};
        options.device.locale = "en_US";
        engine = std::make_unique<platform::Engine>(options);
        core::helper::colorHelper::setTable(readConfig("color.json"));
        core::helper::textHelper::setConfig(readConfig("text.json"));
        GameConfig config;
        config.environment = "dev";
        config.version = "1.0.7";
        // The URL comes from the running server, so the server has to start before the config is
        // installed.
        config.lobbyUrl = server.lobbyUrl();
        installGameconfig(config);
        core::globalEvent().clear();

        lobbyApp = lobby::Application::create();
        core::lobbyApplication() = lobbyApp;
        gameApp = game::Application::create();
        core::gameApplication() = gameApp;
        lobbyApp->init();
        gameApp->init();
        ASSERT_TRUE(pumpUntil([&] { return lobbyApp->initialized && gameApp->initialized; }));
        // The unanswered device login ends in the no connection screen. It is taken down here
        // because a leftover one would satisfy the unreachable-server test at once.
        ASSERT_TRUE(pumpUntil([] { return lobby::controller::Application::isNoConnectionScreenShown(); }));
        lobby::controller::Application::removeNoConnectionScreen();
        // The game opens its first screen on its own (later under the sanitizers); the tests show
        // the lobby's scenes after it.
        pumpUntil([&] { return currentScene() == "game.city"; }, 3000);
        testsupport::settle(engine->runtime(), 1000);
        // The restart callback only counts, so a test can assert that no restart was asked for.
        handler = core::SuspendResumeHandler::create({lobbyApp, gameApp}, [this] { ++restarts; }, nullptr);
        core::suspendResumeHandler() = handler;
    }
    void TearDown() override {
        // The global holders go first, then the fixture's own pointers, so that the applications
        // are released while the engine still exists. The data directory is removed only after the
        // engine that was given it.
        core::suspendResumeHandler().reset();
        core::lobbyApplication().reset();
        core::gameApplication().reset();
        handler.reset();
        lobbyApp.reset();
        gameApp.reset();
        core::globalEvent().clear();
        engine.reset();
        std::filesystem::remove_all(dataRoot);
    }
    bool pumpUntil(const std::function<bool()>& done, double realMs = 5000) {
        return testsupport::pumpUntil(engine->runtime(), done, realMs);
    }
    std::size_t versionChecks() const { return server.callsOf("Application.validateVersion").size(); }
    // A suspend and a resume at once: no reload screen, the lobby's version check, then the game.
    void suspendAndResume() {
        handler->onSuspend();
        ASSERT_FALSE(gameApp->isKeepAliveRunning());
        // The count is taken before onResume, so checks from earlier rounds cannot end the wait
        // below.
        const auto before = versionChecks();
        handler->onResume();
        ASSERT_FALSE(handler->shouldReload());
        ASSERT_TRUE(pumpUntil([&] { return versionChecks() > before; }));
    }
    // With no current scene the result is empty and simply matches none of the expected names, so
    // it can be polled during a scene change.
    std::string currentScene() { return engine->scenes().getSceneName("current").value_or(""); }

    // Declared first, so it is destroyed after the other members.
    devserver::HttpServer server;
    std::filesystem::path dataRoot;
    std::unique_ptr<platform::Engine> engine;
    std::shared_ptr<lobby::Application> lobbyApp;
    std::shared_ptr<game::Application> gameApp;
    std::shared_ptr<core::SuspendResumeHandler> handler;
    int restarts = 0;
};

TEST_F(VersionCheck, ResumeGoesOnToTheGameOnlyWhenTheVersionIsAcceptedWithoutMaintenanceNow) {
    struct Case { std::optional<double> service; bool resumes; };
    // The service value decides the outcome: none, or 600 still ahead, lets the game resume; 0 and
    // -5 count as maintenance now. Zero is the boundary and belongs to the refusing side.
    const Case cases[] = {{std::nullopt, true}, {600, true}, {0, false}, {-5, false}};
    for (const auto& c : cases) {
        const std::string label = c.service ? std::to_string(*c.service) : "none";
        server.setService(c.service);
        // Each case starts from the main scene. Without this, the -5 case would find
        // lobby.maintenance still showing from the 0 case and its wait would pass without testing
        // anything.
        lobbyApp->view->redirect("main", {.time = 0});
        suspendAndResume();
        const auto sent = server.callsOf("Application.validateVersion").back().request;
        EXPECT_EQ(sent["params"], (nlohmann::json{{"version", "1.0.7"}})) << label;
        if (c.resumes) {
            EXPECT_TRUE(pumpUntil([&] { return gameApp->isKeepAliveRunning(); })) << label;
            EXPECT_EQ(currentScene(), "lobby.main") << label;
        } else {
            EXPECT_TRUE(pumpUntil([&] { return currentScene() == "lobby.maintenance"; })) << label;
            // Keep-alive must stay off, which an immediate check could not show, so the runtime
            // gets time in which a late resume would appear.
            testsupport::settle(engine->runtime(), 2000);
            EXPECT_FALSE(gameApp->isKeepAliveRunning()) << label;  // the game was not resumed
        }
        EXPECT_EQ(engine->alerts().openCount(), 0u) << label;
    }
    EXPECT_EQ(restarts, 0);
}

TEST_F(VersionCheck, RefusedVersionShowsTheUpdateAlertWhoseButtonExits) {
    // Overrides the method on this test's own server, so the other tests keep the normal answer.
    server.addMethod("Application.validateVersion",
                     [](const devserver::RpcCall&) { return devserver::RpcReply::failure({"version_outdated"}); });
    suspendAndResume();
    ASSERT_TRUE(pumpUntil([&] { return engine->alerts().openCount() == 1; }));
    const auto alert = *engine->alerts().top();
    EXPECT_EQ(engine->alerts().buttons(alert), (std::vector<std::string>{"Exit"}));
    EXPECT_FALSE(gameApp->isKeepAliveRunning());
    // Checked before the press, so that the quit seen afterwards can only be put down to the
    // button.
    EXPECT_FALSE(engine->runtime().quitting());
    // Buttons are numbered from one here: the single Exit button is pressed as 1.
    ASSERT_TRUE(engine->alerts().press(alert, 1));
    EXPECT_TRUE(engine->runtime().quitting());
}

TEST_F(VersionCheck, UnreachableServerStopsTheResumeAtTheNoConnectionScreen) {
    lobbyApp->view->redirect("main", {.time = 0});
    handler->onSuspend();
    // The address changes between suspend and resume, so the version check goes to a port other
    // than the devserver's. suspendAndResume is not used because it waits for the devserver to
    // record a check, and none would arrive.
    connection::lobby().setUrl("http://127.0.0.1:9/lobby");
    handler->onResume();
    EXPECT_TRUE(pumpUntil([] { return lobby::controller::Application::isNoConnectionScreenShown(); }));
    EXPECT_FALSE(gameApp->isKeepAliveRunning());
    EXPECT_EQ(engine->alerts().openCount(), 0u);
    // The scene name is still lobby.main, so the no connection screen does not replace the current
    // scene.
    EXPECT_EQ(currentScene(), "lobby.main");
    lobby::controller::Application::removeNoConnectionScreen();
}

}  // namespace
