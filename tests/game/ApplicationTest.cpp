// The game application's lifecycle on the manual clock: its init chain, its scenes and its destroy.
#include <cmath>
#include <fstream>

#include <gtest/gtest.h>

#include "connection/Connection.h"
#include "core/GlobalEvent.h"
#include "core/application/view/Manager.h"
#include "core/helper/colorHelper.h"
#include "core/helper/textHelper.h"
#include "core/TaggedTimer.h"
#include "game/Application.h"
#include "game/controller/Input.h"
#include "game/model/Character.h"
#include "game/view/scene/Main.h"
#include "gameconfig.h"
#include "core/ClassRegistry.h"
#include "lobby/Application.h"
#include "lobby/view/scene/Error.h"
#include "platform/display/Display.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene/SceneManager.h"

namespace {

// Takes the game application from init to destroy on a runtime, display and scene manager built by
// hand instead of by an engine. Timers and scene changes move only with rt.advance, so a test can
// look at the states in between. The fixture loads the colour and text tables the views need, and
// each test installs a game config before it creates the application. Besides the normal course,
// the tests cover an init that fails, the loading steps, and suspending and resuming.
nlohmann::json readConfig(const std::string& name) {
    std::ifstream in(std::string(ORV_RESOURCE_DIR) + "/game/config/" + name);
    return nlohmann::json::parse(in);
}

struct GameApplication : ::testing::Test {
    void SetUp() override {
        // Without an engine the UI kit's tables come from the resources here.
        core::helper::colorHelper::setTable(readConfig("color.json"));
        core::helper::textHelper::setConfig(readConfig("text.json"));
    }
    // The order of these three matters: the scene manager is built from the display and the
    // runtime, and members are destroyed in reverse, so it goes first.
    platform::Runtime rt{platform::RuntimeOptions{.manualClock = true}};
    platform::Display display{platform::DisplayOptions{.screenWidth = 1365, .screenHeight = 768}};
    platform::SceneManager scenes{display, rt};
    // The event hub is global and outlives the fixture, so its listeners are removed while the
    // runtime and the display still exist.
    void TearDown() override { core::globalEvent().clear(); }
};

TEST_F(GameApplication, PointsTheGameConnectionAtTheLobbyUrlAndShowsItsScenes) {
    GameConfig config;
    // The URL has to be in the installed config before create(), as the connection must carry it
    // even before init.
    config.lobbyUrl = "http://127.0.0.1:9/lobby";
    installGameconfig(config);
    auto game = game::Application::create();
    EXPECT_EQ(game->getName(), "game");
    EXPECT_EQ(connection::game().server.getUrl(), "http://127.0.0.1:9/lobby");

    game->init();
    EXPECT_TRUE(game->initialized);
    EXPECT_EQ(scenes.getSceneName("current"), "game.main");
    ASSERT_NE(game->view->getScene("main"), nullptr);

    bool destroyed = false;
    game->destroy([&] { destroyed = true; });
    // The destroy runs in stages: after 200 ms the empty scene has replaced the main one, and by
    // 1000 ms in total the callback has run and the initialized flag is down.
    rt.advance(200);
    EXPECT_EQ(scenes.getSceneName("current"), "game.empty");
    EXPECT_EQ(game->view->getScene("main"), nullptr);
    rt.advance(800);
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(game->initialized);

    game->init();  // the same view manager serves the next init
    EXPECT_EQ(scenes.getSceneName("current"), "game.main");
}

// A controller whose init throws, standing in for any fault in the game's init chain.
struct ThrowingController : core::application::Controller {
    using Controller::Controller;
    void init(Callback) override { throw std::runtime_error("input controller broke"); }
};

TEST_F(GameApplication, FailedInitChainEndsOnTheLobbysErrorSceneWithARestart) {
    GameConfig config;
    config.lobbyUrl = "http://127.0.0.1:9/lobby";
    installGameconfig(config);
    auto lobbyApp = lobby::Application::create();
    // Set before the game starts, because a failed init chain hands over to the lobby's error
    // scene.
    core::lobbyApplication() = lobbyApp;
    auto game = game::Application::create();
    // The init chain creates its controllers by registered name, so replacing this one entry is
    // enough to put the fault inside the chain.
    core::registerClass<core::application::Controller>("game.controller.Input", [](core::application::ModelTablePtr models) {
        return std::make_shared<ThrowingController>(std::move(models));
    });
    int reports = 0;
    rt.events().addEventListener(platform::event::UNHANDLED_ERROR, [&](const platform::Event&) {
        ++reports;
        return true;
    });
    game->init();
    // The registry is shared by the whole process. Without the real controller back in place,
    // later tests would run into the throwing one.
    core::registerClass<core::application::Controller>("game.controller.Input", [](core::application::ModelTablePtr models) {
        return std::make_shared<game::controller::Input>(std::move(models));
    });
    // One fault gives one report, and init() itself returns to its caller instead of throwing.
    EXPECT_EQ(reports, 1);
    EXPECT_FALSE(game->initialized);
    rt.advance(300);
    EXPECT_EQ(scenes.getSceneName("current"), "lobby.error");
    auto error = std::dynamic_pointer_cast<lobby::view::scene::Error>(lobbyApp->view->getScene("error"));
    ASSERT_NE(error, nullptr);
    EXPECT_NE(error->retryButton(), nullptr);
    // The global pointer would otherwise keep the lobby application alive beyond this fixture's
    // display and runtime.
    core::lobbyApplication().reset();
}

TEST_F(GameApplication, CountsItsLoadingStepsOnTheMainScene) {
    installGameconfig(GameConfig{});
    auto game = game::Application::create();
    game->init();  // the translations and the controllers: two of the four steps
    EXPECT_EQ(game->getLoadingStep(), 2);
    auto main = std::dynamic_pointer_cast<game::view::scene::Main>(game->view->getScene("main"));
    ASSERT_NE(main, nullptr);
    // The bar shows whole points, rounded down: two of four steps give half of WIDTH.
    EXPECT_DOUBLE_EQ(main->getLoadingBar()->getFill()->shownWidth(),
                     std::floor(game::view::element::LoadingBar::WIDTH * 2 / 4));
    ASSERT_NE(game->getModel<game::model::Character>("character"), nullptr);
    // The models are there once init has run, so the character can be read before it has an id of
    // its own; until then it is 0.
    EXPECT_EQ(game->getModel<game::model::Character>("character")->id, 0);

    game->init();  // a new init counts from the start again
    // If the count were not reset, the second init would bring it to 4.
    EXPECT_EQ(game->getLoadingStep(), 2);
}

TEST_F(GameApplication, KeepAliveRunsWhileTheGameRunsAndStopsWhileSuspended) {
    installGameconfig(GameConfig{});
    auto game = game::Application::create();
    EXPECT_FALSE(game->isKeepAliveRunning());
    game->init();
    EXPECT_TRUE(game->isKeepAliveRunning());
    // Two full periods and 1 ms more, so a timer that fires just once would be over by now.
    rt.advance(game::Application::KEEP_ALIVE_MS * 2 + 1);  // it repeats
    EXPECT_TRUE(game->isKeepAliveRunning());

    int suspended = 0, resumed = 0;
    game->suspendApplication([&] { ++suspended; });
    // The callback comes within the call, with no advance needed.
    EXPECT_EQ(suspended, 1);
    EXPECT_FALSE(game->isKeepAliveRunning());
    // The second round resumes without a suspend before it. The keep-alive must be on and the
    // callback must run for either value of reload.
    for (const bool reload : {false, true}) {
        game->resumeApplication(reload, [&] { ++resumed; });
        EXPECT_TRUE(game->isKeepAliveRunning()) << reload;
    }
    EXPECT_EQ(resumed, 2);

    game->destroy(nullptr);  // the destroy stops it with the application's timers
    EXPECT_FALSE(game->isKeepAliveRunning());
    // Lets the destroy's remaining steps run while the application and the scenes still exist.
    rt.advance(1000);
}

}  // namespace
