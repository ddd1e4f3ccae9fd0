// The game application against the devserver's game endpoint, from the lobby's hand-over on the
// manual clock: the snapshot load, the first screen by the character's state, the reload after a
// long suspend, and the game-server controllers' answers.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "GameWorld.h"
#include "HttpServer.h"
#include "Startup.h"
#include "core/application/view/Manager.h"
#include "game/Application.h"
#include "game/controller/Cards.h"
#include "game/controller/Combat.h"
#include "game/controller/Config.h"
#include "game/controller/Decks.h"
#include "game/controller/Mine.h"
#include "game/controller/Shop.h"
#include "game/controller/Taxes.h"
#include "game/model/Campaign.h"
#include "game/model/Inventory.h"
#include "game/model/Mine.h"
#include "game/model/Pvp.h"
#include "game/model/Taxes.h"
#include "game/view/overlay/general/Error.h"
#include "game/view/scene/Main.h"
#include "game/view/scene/Placeholder.h"
#include "lobby/controller/Application.h"
#include "platform/scene/SceneManager.h"
#include "support/Pump.h"

namespace {

using nlohmann::json;

const std::vector<std::string> RELOAD_METHODS = {"Character.get", "Resources.get",   "Buildings.get",   "Heroes.get",
                                                 "Mine.getActionPoints", "Palace.get", "ServerEvents.get"};

class GameRoad : public ::testing::Test {
protected:
    void SetUp() override {
        dataRoot = std::filesystem::temp_directory_path() / ("orv-game-road-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dataRoot);
        std::filesystem::create_directories(dataRoot / "documents");
        std::ofstream(dataRoot / "documents" / "identifier.txt", std::ios::binary) << "device-g";
        config.environment = "dev";
        config.version = "1.0.0";
        connection::lobby().setSession("");
        connection::game().setSession("");
        connection::game().setUrl("");
        server = std::make_unique<devserver::HttpServer>(devserver::HttpServerOptions{});
        ASSERT_TRUE(server->start());
        server->lobby().addAccount("device-g", {{8, "Bea", "de", "w1"}});
        server->gameWorld().setCombatSocket("127.0.0.1", 4711);
        config.lookUpServerUrl = server->lookUpBaseUrl();
    }
    void TearDown() override {
        startup.reset();
        core::suspendResumeHandler().reset();
        core::lobbyApplication().reset();
        core::gameApplication().reset();
        core::globalEvent().clear();
        lobby::controller::Application::removeNoConnectionScreen();
        connection::lobby().setSession("");
        engine.reset();
        server->stop();
        std::filesystem::remove_all(dataRoot);
    }
    void startClient() {
        engine = std::make_unique<platform::Engine>(platform::EngineOptions{.graphics = false,
                                                                            .manualClock = true,
                                                                            .resourceDir = ORV_RESOURCE_DIR,
                                                                            .dataRoot = dataRoot,
                                                                            .audioDriver = "dummy",
                                                                            .device = {.locale = "en_US"}});
        startup = ::startClient(*engine, config);
    }
    bool pumpUntil(const std::function<bool()>& done, double realMs = 8000, double stepMs = 10) {
        return testsupport::pumpUntil(engine->runtime(), done, realMs, stepMs);
    }
    void settle(double realMs = 200) { pumpUntil([] { return false; }, realMs); }
    // Starts the client and waits for the game's first screen (or a scene other than the main).
    void reachFirstScreen() {
        startClient();
        ASSERT_TRUE(pumpUntil([&] { return game() && game()->initialized && scene() != "game.main"; })) << scene();
    }
    std::string scene() const { return engine->scenes().getSceneName("current").value_or(""); }
    std::shared_ptr<game::Application> game() const { return std::static_pointer_cast<game::Application>(core::gameApplication()); }
    template <class T>
    std::shared_ptr<T> controller(const std::string& name) const {
        return game()->getController<T>(name);
    }
    std::shared_ptr<game::model::Inventory> inventory() const { return game()->getModel<game::model::Inventory>("inventory"); }
    std::string overlayType() const {
        auto overlay = game()->view->getCurrentOverlay();
        return overlay ? overlay->typeName() : "";
    }
    json shownParams() const {
        auto placeholder = std::dynamic_pointer_cast<game::view::scene::Placeholder>(game()->view->getScene(scene().substr(5)));
        return placeholder ? placeholder->getShownParams() : json();
    }
    std::vector<std::string> methodsSince(std::size_t from, const std::vector<std::string>& of) const {
        std::vector<std::pair<std::int64_t, std::string>> sent;
        const auto calls = server->calls();
        for (std::size_t i = from; i < calls.size(); ++i) {
            const std::string m = calls[i].request.is_object() ? calls[i].request.value("method", "") : "";
            if (std::find(of.begin(), of.end(), m) != of.end()) sent.emplace_back(calls[i].request.value("id", std::int64_t{0}), m);
        }
        std::stable_sort(sent.begin(), sent.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<std::string> out;
        for (auto& [id, m] : sent) out.push_back(m);
        return out;
    }
    static json battleSet(int id, int finishedBattle) {
        return {{"id", id}, {"finishedDifficulty", "none"}, {"finishedBattle", finishedBattle}, {"battles", json::object()}};
    }
    // Presses the error dialog's retry.
    void pressRetry() {
        auto error = std::dynamic_pointer_cast<game::view::overlay::general::Error>(game()->view->getCurrentOverlay());
        ASSERT_NE(error, nullptr);
        auto button = std::dynamic_pointer_cast<core::widget::Button>(error->getRetryButton());
        ASSERT_NE(button, nullptr);
        button->triggerPressEvent();
    }

    std::unique_ptr<devserver::HttpServer> server;
    std::filesystem::path dataRoot;
    std::unique_ptr<platform::Engine> engine;
    GameConfig config;
    std::shared_ptr<Startup> startup;
};

TEST_F(GameRoad, TheHandOverLoadsTheSnapshotAndOpensTheCityWithTheLoadingBarFull) {
    std::vector<int> shownSteps;
    reachFirstScreen();
    EXPECT_EQ(server->callsOf("Init.get").size(), 1u);
    EXPECT_EQ(game()->getLoadingStep(), 4);
    // The main scene is kept behind the city with its bar at 4 of 4.
    auto main = std::dynamic_pointer_cast<game::view::scene::Main>(game()->view->getScene("main"));
    if (main) {
        EXPECT_DOUBLE_EQ(main->getLoadingBar()->getFill()->shownWidth(), game::view::element::LoadingBar::WIDTH);
    }
    EXPECT_EQ(scene(), "game.city");
    EXPECT_EQ(shownParams(), (json{{"showLabels", true}}));
    // Every area of the snapshot reached its model.
    EXPECT_EQ(inventory()->cards->list.getCount(), 40);
    EXPECT_EQ(inventory()->heroes->list.getCount(), 3);
    EXPECT_EQ(inventory()->decks->getCount(), 2);
    EXPECT_DOUBLE_EQ(inventory()->resources->gold.get(), 2500);
    EXPECT_EQ(game()->getModel<game::model::Mine>("mine")->getField(15, 1)->mineable.get(), true);
    EXPECT_DOUBLE_EQ(game()->getModel<game::model::Taxes>("taxes")->max.get(), 500);
    EXPECT_TRUE(game()->getModel<game::model::Campaign>("campaign")->isBattleTutorialCompleted());
}

TEST_F(GameRoad, TheFirstScreenFollowsTheSnapshot) {
    struct Case {
        const char* label;
        json battlesets;
        bool ownName;
        int state;
        std::string scene;  // "" : no scene of its own (a combat start)
        std::optional<std::string> overlay;
        bool cancelsPvp;
        std::optional<game::controller::Combat::SocketAddress> joined;
        bool startsTutorial;
    };
    const json done = json::array({battleSet(0, 4), battleSet(1, 0)});
    const json socket = {{"url", "127.0.0.1"}, {"port", 5555}};
    const std::vector<Case> cases = {
        {"no tutorial combat", json::array({battleSet(0, 0)}), true, 0, "", std::nullopt, false, std::nullopt, true},
        {"two tutorial combats", json::array({battleSet(0, 2)}), true, 2, "game.campaign.world", "game.view.overlay.campaign.Mission",
         false, std::nullopt, false},
        {"no own name, in a combat", done, false, 2, "game.campaign.world", std::nullopt, false, std::nullopt, false},
        {"idle", done, true, 0, "game.city", std::nullopt, false, std::nullopt, false},
        {"in the PvP queue", done, true, 1, "game.city", std::nullopt, true, std::nullopt, false},
        {"in a combat", done, true, 2, "", std::nullopt, false, game::controller::Combat::SocketAddress{"127.0.0.1", 5555}, false},
        {"in a combat, state 3", done, true, 3, "", std::nullopt, false, game::controller::Combat::SocketAddress{"127.0.0.1", 5555}, false},
        {"an unknown state", done, true, 7, "game.city", std::nullopt, false, std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        server->gameWorld().edit([&](json& s) {
            s["campaign"]["battlesets"] = c.battlesets;
            s["checkpoints"]["checkpoints"] = c.ownName ? json{{"1", {1}}} : json::object();
            s["character"]["state"] = {{"type", c.state}, {"data", c.state >= 2 ? json{{"socket", socket}} : json::object()}};
        });
        const std::size_t before = server->calls().size();
        startClient();
        ASSERT_TRUE(pumpUntil([&] { return game() && game()->initialized; }));
        settle(150);
        // The redirect takes 400 ms, and the mission overlay follows it.
        pumpUntil([&] { return false; }, 100, 100);
        for (int i = 0; i < 6; ++i) engine->runtime().advance(100);
        settle(150);
        auto combat = controller<game::controller::Combat>("combat");
        if (!c.scene.empty()) {
            EXPECT_EQ(scene(), c.scene);
        } else {
            EXPECT_TRUE(scene() == "game.main" || scene() == "game.empty") << scene();
        }
        EXPECT_EQ(overlayType(), c.overlay.value_or(""));
        if (c.overlay) {
            EXPECT_EQ(game()->view->getCurrentOverlay()->typeName(), *c.overlay);
        }
        if (c.scene == "game.city") {
            EXPECT_EQ(shownParams(), (json{{"showLabels", true}}));
        }
        EXPECT_EQ(methodsSince(before, {"Pvp.cancelWaiting"}).size(), c.cancelsPvp ? 1u : 0u);
        EXPECT_EQ(methodsSince(before, {"Pve.startFightTutorial"}).size(), c.startsTutorial ? 1u : 0u);
        if (c.startsTutorial) {
            EXPECT_EQ(server->callsOf("Pve.startFightTutorial").back().request["params"], (json{{"battleId", 1}}));
            // The tutorial fight's own socket is joined.
            ASSERT_TRUE(pumpUntil([&] { return combat->joined.has_value(); }));
            EXPECT_EQ(*combat->joined, (game::controller::Combat::SocketAddress{"127.0.0.1", 4711}));
        } else {
            EXPECT_EQ(combat->joined, c.joined);
        }
        if (c.cancelsPvp) {
            ASSERT_TRUE(pumpUntil([&] { return server->gameWorld().snapshotOf(connection::game().session)["character"]["state"]["type"] == 0; }));
        }
        startup.reset();
        core::suspendResumeHandler().reset();
        core::lobbyApplication().reset();
        core::gameApplication().reset();
        core::globalEvent().clear();
        engine.reset();
    }
}

TEST_F(GameRoad, AFailedSnapshotLoadShowsTheErrorDialogWhoseRetryLoadsAgain) {
    for (const bool drop : {false, true}) {
        SCOPED_TRACE(drop ? "transport failure" : "refusal");
        if (drop) server->dropMethod("Init.get");
        else server->refuseMethod("Init.get", {"maintenance"});
        startClient();
        ASSERT_TRUE(pumpUntil([&] { return game() && overlayType() == "game.view.overlay.general.Error"; }));
        EXPECT_EQ(scene(), "game.main");
        EXPECT_FALSE(game()->initialized);
        server->clearMethodControls();
        pressRetry();
        ASSERT_TRUE(pumpUntil([&] { return game()->initialized && scene() == "game.city"; })) << scene();
        EXPECT_EQ(server->callsOf("Init.get").size(), drop ? 4u : 2u);
        startup.reset();
        core::suspendResumeHandler().reset();
        core::lobbyApplication().reset();
        core::gameApplication().reset();
        core::globalEvent().clear();
        engine.reset();
    }
}

TEST_F(GameRoad, ALongResumeReloadsTheAreasOneAfterAnotherAndRetriesAFailedReload) {
    reachFirstScreen();
    std::size_t before = server->calls().size();
    int resumed = 0;
    game()->resumeApplication(true, [&] { ++resumed; });
    ASSERT_TRUE(pumpUntil([&] { return resumed == 1; }));
    EXPECT_EQ(methodsSince(before, RELOAD_METHODS), RELOAD_METHODS);

    // A failing reload shows the error dialog; its retry goes on with the same step.
    server->refuseMethod("Heroes.get");
    before = server->calls().size();
    game()->resumeApplication(true, [&] { ++resumed; });
    ASSERT_TRUE(pumpUntil([&] { return overlayType() == "game.view.overlay.general.Error"; }));
    settle(100);
    EXPECT_EQ(resumed, 1);
    EXPECT_EQ(methodsSince(before, RELOAD_METHODS), (std::vector<std::string>{"Character.get", "Resources.get", "Buildings.get", "Heroes.get"}));
    server->clearMethodControls();
    pressRetry();
    ASSERT_TRUE(pumpUntil([&] { return resumed == 2; }));
    EXPECT_EQ(methodsSince(before, RELOAD_METHODS),
              (std::vector<std::string>{"Character.get", "Resources.get", "Buildings.get", "Heroes.get", "Heroes.get",
                                        "Mine.getActionPoints", "Palace.get", "ServerEvents.get"}));

    // Without the reload flag the resume completes at once.
    before = server->calls().size();
    game()->resumeApplication(false, [&] { ++resumed; });
    EXPECT_EQ(resumed, 3);
    settle(100);
    EXPECT_TRUE(methodsSince(before, RELOAD_METHODS).empty());
}

}  // namespace
