// Every lobby scene and the no-connection screen rendered headless through the real start-up,
// written to build/lobby-scenes/<name>.png for a look, and checked for what must be visible.
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "HttpServer.h"
#include "Startup.h"
#include "lobby/controller/Application.h"
#include "core/application/AssetBundles.h"
#include "core/application/view/Manager.h"
#include "lobby/model/Account.h"
#include "support/ClientRoad.h"
#include "support/DevSceneShot.h"
#include "support/Pump.h"

namespace {

using testsupport::pixelAt;

// How many of a coarse grid of sample points differ from the first one.
int variedSamples(SDL_Surface* s) {
    const auto first = pixelAt(s, 0, 0);
    int varied = 0;
    for (int y = 8; y < s->h; y += 16)
        for (int x = 8; x < s->w; x += 16) {
            const auto p = pixelAt(s, x, y);
            if (std::abs(p.r - first.r) + std::abs(p.g - first.g) + std::abs(p.b - first.b) > 30) ++varied;
        }
    return varied;
}

class LobbyScenesRender : public ::testing::Test {
protected:
    void SetUp() override {
        try {
            run = std::make_unique<testsupport::DevSceneRun>();
        } catch (const std::exception& e) {
            GTEST_SKIP() << "no GL context: " << e.what();
        }
        ASSERT_TRUE(server.start());
        server.dropMethod("Account.loginDevice");  // the road stops on "main"
        GameConfig config;
        config.environment = "live";
        config.version = "1.0.0";
        config.lobbyUrl = server.lobbyUrl();
        startup = startClient(run->engine(), config);
        testsupport::pumpUntil(run->runtime(), [] { return lobby::controller::Application::isNoConnectionScreenShown(); });
        lobby::controller::Application::removeNoConnectionScreen();
        std::filesystem::create_directories(std::string(ORV_BINARY_DIR) + "/lobby-scenes");
    }
    void TearDown() override {
        testsupport::dropStartup(startup);
        lobby::controller::Application::removeNoConnectionScreen();
        run.reset();
    }
    // Shows the scene and writes it to <shotName or scene>.png (tests running side by side write
    // files of their own).
    testsupport::SurfacePtr show(const std::string& scene, nlohmann::json params = nlohmann::json::object(),
                                 std::string shotName = "") {
        core::lobbyApplication()->view->redirect(scene, {.params = std::move(params), .time = 0});
        run->runtime().advance(700);
        // The first capture after a scene is built can miss what it drew after new text
        // textures; the second shows the frame as a window shows it.
        const std::string png =
            std::string(ORV_BINARY_DIR) + "/lobby-scenes/" + (shotName.empty() ? scene : shotName) + ".png";
        run->shot(png);
        return run->shot(png);
    }

    devserver::HttpServer server;
    std::unique_ptr<testsupport::DevSceneRun> run;
    std::shared_ptr<Startup> startup;
};

TEST_F(LobbyScenesRender, EverySceneDrawsItsContent) {
    auto account = core::lobbyApplication()->getModel<lobby::model::Account>("account");
    account->addCharacter(7, "Ada", "de", 696);
    account->addCharacter(8, "Bea", "de", 698);
    struct Case {
        const char* scene;
        nlohmann::json params;
        int minVaried;
    };
    const Case cases[] = {
        {"main", {}, 1},
        {"download", {}, 20},
        {"maintenance", {}, 20},
        {"new", {}, 20},
        {"characters", {}, 400},
        {"dev", {}, 50},
        {"dev", {{"initialCreate", true}}, 50},
        {"error", {{"source", "lookupServer"}, {"message", "No version 1.0.0 server available for 'live'."}}, 5},
        {"lookupservererror", {{"source", "lookupServer"}, {"message", "Not reachable"}}, 5},
    };
    for (const auto& c : cases) {
        auto shot = show(c.scene, c.params);
        ASSERT_NE(shot, nullptr) << c.scene;
        EXPECT_EQ(run->engine().scenes().getSceneName("current"), std::string("lobby.") + c.scene);
        EXPECT_GE(variedSamples(shot.get()), c.minVaried) << c.scene;
        core::lobbyApplication()->view->redirect("main", {.time = 0});
        run->runtime().advance(300);
    }
}

TEST_F(LobbyScenesRender, TheCharacterTableShowsItsRowsWithinItsBoxWhenTheyAreTallerThanIt) {
    auto account = core::lobbyApplication()->getModel<lobby::model::Account>("account");
    for (int i = 1; i <= 9; ++i) account->addCharacter(i, "Hero " + std::to_string(i), "de", 696);
    auto shot = show("characters", nlohmann::json::object(), "characters-many");
    ASSERT_NE(shot, nullptr);
    // The table is 700 x 500 at (332, 94) on this 1365 x 768 screen; rows of 80, light ones first.
    const auto light = pixelAt(shot.get(), 340, 100);
    EXPECT_GT(light.r + light.g + light.b, 700) << "the first row shows";
    const auto seventh = pixelAt(shot.get(), 340, 585);  // the seventh row, cut by the table's edge
    EXPECT_LT(std::abs(seventh.r - light.r) + std::abs(seventh.g - light.g) + std::abs(seventh.b - light.b), 10);
    // Between the table and its button lies the scene's background, as beside the table.
    const auto under = pixelAt(shot.get(), 340, 604), beside = pixelAt(shot.get(), 300, 604);
    EXPECT_LT(std::abs(under.r - beside.r) + std::abs(under.g - beside.g) + std::abs(under.b - beside.b), 10)
        << "rows below the table are hidden";
}

TEST_F(LobbyScenesRender, TheNoConnectionScreenCoversTheSceneInBlackWithItsTextAndButton) {
    show("characters", nlohmann::json::object(), "noconnection-below");
    lobby::controller::Application::showNoInternetConnectionScreen();
    run->runtime().advance(100);
    run->shot(std::string(ORV_BINARY_DIR) + "/lobby-scenes/noconnection.png");
    auto shot = run->shot(std::string(ORV_BINARY_DIR) + "/lobby-scenes/noconnection.png");
    ASSERT_NE(shot, nullptr);
    const auto corner = pixelAt(shot.get(), 20, 20);
    EXPECT_LT(corner.r + corner.g + corner.b, 10);
    EXPECT_GE(variedSamples(shot.get()), 20);  // the text and the button
}

TEST_F(LobbyScenesRender, TheBackgroundDownloadPopupShowsItsTextsAndButtons) {
    // A background bundle whose file the server does not have: the download stops failed.
    server.files().put("later.bin", "x");
    server.files().setMissing("later.bin", true);
    core::application::assetbundles::setBundles(
        {{"later", {{"priority", 1}, {"files", {{"later.bin", {{"path", server.fileAddress("later.bin")}, {"size", 4500000}}}}}}}});
    // The game's translations and download model come with its init.
    auto gameApp = core::gameApplication();
    gameApp->init();
    ASSERT_TRUE(testsupport::pumpUntil(run->runtime(), [&] { return gameApp->initialized; }));
    gameApp->view->showOverlay("general.BackgroundDownload");
    run->runtime().advance(600);
    const std::string png = std::string(ORV_BINARY_DIR) + "/lobby-scenes/backgrounddownload.png";
    run->shot(png);
    auto shot = run->shot(png);
    ASSERT_NE(shot, nullptr);
    EXPECT_GE(variedSamples(shot.get()), 200);
    core::application::assetbundles::setBundles(nullptr);
}

}  // namespace
