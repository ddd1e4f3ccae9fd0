// The game application's lifecycle on the manual clock: its init chain, its scenes and its destroy.
#include <fstream>

#include <gtest/gtest.h>

#include "connection/Connection.h"
#include "core/GlobalEvent.h"
#include "core/application/view/Manager.h"
#include "core/helper/colorHelper.h"
#include "core/helper/textHelper.h"
#include "game/Application.h"
#include "gameconfig.h"
#include "platform/display/Display.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene/SceneManager.h"

namespace {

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
    platform::Runtime rt{platform::RuntimeOptions{.manualClock = true}};
    platform::Display display{platform::DisplayOptions{.screenWidth = 1365, .screenHeight = 768}};
    platform::SceneManager scenes{display, rt};
    void TearDown() override { core::globalEvent().clear(); }
};

TEST_F(GameApplication, PointsTheGameConnectionAtTheLobbyUrlAndShowsItsScenes) {
    GameConfig config;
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
    rt.advance(200);
    EXPECT_EQ(scenes.getSceneName("current"), "game.empty");
    EXPECT_EQ(game->view->getScene("main"), nullptr);
    rt.advance(800);
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(game->initialized);

    game->init();  // the same view manager serves the next init
    EXPECT_EQ(scenes.getSceneName("current"), "game.main");
}

}  // namespace
