// The combat result and the PvP waiting overlays through the game's view manager: what they show
// from the models, the result scene that shows the queued result and moves on, the cancel of the
// wait against the devserver, and both drawn headless by the real renderer.
#include <gtest/gtest.h>

#include <filesystem>

#include "CombatRules.h"
#include "CombatServer.h"
#include "HttpServer.h"
#include "SocketServer.h"
#include "connection/Connection.h"
#include "core/application/view/Manager.h"
#include "core/widget/Button.h"
#include "game/Application.h"
#include "game/controller/Combat.h"
#include "game/model/Character.h"
#include "game/model/Combat.h"
#include "game/model/Pvp.h"
#include "game/view/ViewFixture.h"
#include "game/view/overlay/combat/PvpWaiting.h"
#include "game/view/overlay/combat/Result.h"
#include "platform/scene/SceneManager.h"
#include "support/DevSceneShot.h"
#include "support/Pump.h"

namespace {

using nlohmann::json;
using game::view::overlay::combat::PvpWaiting;
using game::view::overlay::combat::Result;

// A combat of the devserver's rules as the client's combat model holds it, with its result.
void fillCombat(int winner, const json& rawResult) {
    std::vector<devserver::CombatRules::Card> deck(6);
    devserver::CombatRules rules(deck, deck, true);
    auto& combat = game::model::Combat::instance();
    combat.ownedHero = nullptr;
    combat.init(rules.snapshot(1));
    combat.getCombatResult().initWithRawData(rawResult);
    combat.getCombatResult().initWithWinnerId(winner);
}

class CombatOverlays : public gameviewtest::ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        app = game::Application::create();
        core::gameApplication() = app;
        auto character = std::make_shared<game::model::Character>();
        character->name.set("Player");
        character->setHasOwnName();
        (*app->model)["character"] = character;
    }
    void TearDown() override {
        game::model::Combat::instance().clear();
        core::gameApplication() = nullptr;
        app.reset();
        ViewTest::TearDown();
    }
    void press(const platform::DisplayObjectPtr& button) {
        auto b = std::dynamic_pointer_cast<core::widget::Button>(button);
        ASSERT_TRUE(b);
        b->triggerPressEvent();
    }
    std::shared_ptr<game::Application> app;
};

TEST_F(CombatOverlays, TheResultShowsTheOutcomeAndItsFigures) {
    struct Case {
        const char* label;
        int winner;
        json raw;
        std::string title;
        std::vector<std::string> lines;
    };
    const json stats = {{"cardsPlayed", 9}, {"cardsDestroyed", 4}, {"spellsCast", 2}};
    const std::vector<Case> cases = {
        {"a campaign win", 1,
         {{"rewards", json::array({{{"name", "gold"}, {"result", 120}}, {{"name", "xp"}, {"result", 40}, {"newLevel", 3}}})},
          {"stats", {{"combat", {{"turns", 7}, {"length", 185}}}, {"character", stats}, {"opponent", json::object()}}},
          {"campaign", {{"starsAwarded", 2}}}},
         "Victory",
         {"Player - Enemy", "Stars: 2", "Turns: 7   Duration: 03:05", "Player: 9 cards played, 4 destroyed, 2 spells",
          "Rewards: 120 gold, 40 xp"}},
        {"a PvP loss with text numbers, partial statistics and no rewards", 2,
         {{"rewards", json::array()},
          {"stats", {{"combat", {{"turns", "12"}, {"length", "61"}}}, {"opponent", {{"cardsPlayed", "5"}}}}}},
         "Defeat",
         {"Player - Enemy", "Turns: 12   Duration: 01:01", "Enemy: 5 cards played, - destroyed, - spells"}},
        {"a result without figures", 1, json::object(), "Victory", {"Player - Enemy", "Turns: -   Duration: -"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        fillCombat(c.winner, c.raw);
        auto& combat = game::model::Combat::instance();
        combat.enemyAccount.name = "Enemy";
        EXPECT_EQ(Result::lines(combat.getCombatResult()), c.lines);
        app->view->showOverlay("combat.Result");
        advance(500);
        auto overlay = std::dynamic_pointer_cast<Result>(app->view->getCurrentOverlay());
        ASSERT_TRUE(overlay);
        ASSERT_TRUE(overlay->getHeader());
        EXPECT_EQ(overlay->getTitleText(), c.title);
        press(overlay->getContinueButton());
        advance(500);
        EXPECT_EQ(app->view->getCurrentOverlay(), nullptr);
        EXPECT_FALSE(combat.self) << "hiding the result clears the combat model";
        EXPECT_FALSE(combat.getCombatResult().isInitialized());
    }
}

TEST_F(CombatOverlays, TheResultSceneShowsTheQueuedResultAndThenItsNextScene) {
    fillCombat(1, {{"rewards", json::array()}});
    // As the combat controller does at the end of a combat.
    app->queueOverlay("combat.Result");
    app->redirect("combat.result", {{"nextScene", "campaign.world"}}, 200);
    advance(600);
    EXPECT_EQ(platform::SceneManager::current().getSceneName("current").value_or(""), "game.combat.result");
    auto overlay = std::dynamic_pointer_cast<Result>(app->view->getCurrentOverlay());
    ASSERT_TRUE(overlay);
    press(overlay->getContinueButton());
    advance(800);
    EXPECT_EQ(platform::SceneManager::current().getSceneName("current").value_or(""), "game.campaign.world");
    EXPECT_EQ(app->view->getCurrentOverlay(), nullptr);
}

TEST_F(CombatOverlays, TheWaitsCancelLeavesTheQueue) {
    devserver::HttpServer http;
    devserver::SocketServer socket;
    ASSERT_TRUE(http.start());
    ASSERT_TRUE(socket.start());
    devserver::CombatServer combatServer{socket};
    combatServer.install(http);
    connection::game().setUrl(http.gameUrl());
    auto pvp = std::make_shared<game::model::Pvp>();
    (*app->model)["pvp"] = pvp;
    app->controller["combat"] = std::make_shared<game::controller::Combat>(app->model);

    app->view->showOverlay("combat.PvpWaiting");
    advance(500);
    auto overlay = std::dynamic_pointer_cast<PvpWaiting>(app->view->getCurrentOverlay());
    ASSERT_TRUE(overlay);
    EXPECT_EQ(overlay->getSearchGroup(), "smallSearchGroup");

    pvp->updateData({{"state", 2}});
    press(overlay->getCancelButton());
    ASSERT_TRUE(testsupport::pumpUntil(engine->runtime(), [&] { return app->view->getCurrentOverlay() == nullptr; }));
    EXPECT_EQ(http.callsOf("Pvp.cancelWaiting").size(), 1u);
    EXPECT_EQ(pvp->state.get(), std::optional<std::string>("None"));
    app->controller.clear();
    connection::game().setUrl("");
    socket.stop();
    http.stop();
}

TEST(CombatOverlaysDrawn, BothOverlaysRenderHeadless) {
    const std::string dir = std::string(ORV_BINARY_DIR) + "/combat_overlays";
    std::filesystem::create_directories(dir);
    testsupport::DevSceneRun run;
    auto app = game::Application::create();
    core::gameApplication() = app;
    (*app->model)["pvp"] = std::make_shared<game::model::Pvp>();
    auto character = std::make_shared<game::model::Character>();
    character->name.set("Bea");
    character->setHasOwnName();
    (*app->model)["character"] = character;
    run.show("dev.HudGallery");
    run.runtime().advanceFrames(3);
    auto before = run.shot(dir + "/gallery.png");
    ASSERT_TRUE(before);
    fillCombat(1, {{"rewards", json::array({{{"name", "gold"}, {"result", 50}}})},
                   {"stats", {{"combat", {{"turns", 9}, {"length", 240}}},
                              {"character", {{"cardsPlayed", 8}, {"cardsDestroyed", 3}, {"spellsCast", 2}}}}},
                   {"campaign", {{"starsAwarded", 3}}}});
    game::model::Combat::instance().enemyAccount.name = "Rook";
    for (const char* name : {"combat.PvpWaiting", "combat.Result"}) {
        SCOPED_TRACE(name);
        app->view->showOverlay(name);
        run.runtime().advance(600);
        run.runtime().advanceFrames(2);
        auto shot = run.shot(dir + "/" + name + ".png");
        ASSERT_TRUE(shot);
        // The window sits over the centre of the screen.
        const auto a = testsupport::pixelAt(before.get(), 682, 384), b = testsupport::pixelAt(shot.get(), 682, 384);
        EXPECT_GT(std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b), 30);
        app->view->hideOverlay({.time = 0});
        run.runtime().advance(600);
    }
    game::model::Combat::instance().clear();
    core::gameApplication() = nullptr;
}

}  // namespace
