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
#include "game/view/element/account/WithXp.h"
#include "game/view/overlay/combat/Result.h"
#include "game/view/overlay/player/rewards/AbstractReward.h"
#include "platform/scene/SceneManager.h"
#include "support/DevSceneShot.h"
#include "support/Pump.h"

namespace {

using nlohmann::json;
using game::view::overlay::combat::PvpWaiting;
using game::view::overlay::combat::Result;

// A combat of the devserver's rules as the client's combat model holds it, with its result.
void fillCombat(int winner, const json& rawResult) {
    // Both sides play the same six default cards; the rules only have to yield a valid snapshot.
    std::vector<devserver::CombatRules::Card> deck(6);
    devserver::CombatRules rules(deck, deck, true);
    auto& combat = game::model::Combat::instance();
    // The combat model is a singleton, so a hero left from an earlier combat is dropped before the
    // new one is loaded.
    combat.ownedHero = nullptr;
    // The snapshot is taken for player 1. A winner id of 1 therefore reads as a win in these tests
    // and 2 as a loss.
    combat.init(rules.snapshot(1));
    combat.getCombatResult().initWithRawData(rawResult);
    combat.getCombatResult().initWithWinnerId(winner);
}

// Gives each test a running application with a named character on the logic-only engine. The tests
// fill the combat model themselves through fillCombat.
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
        // The singleton outlives the fixture and would carry its combat and result into the next
        // test.
        game::model::Combat::instance().clear();
        core::gameApplication() = nullptr;
        app.reset();
        ViewTest::TearDown();
    }
    // A failed assertion in here ends only this helper, so the calling test goes on after it.
    void press(const platform::DisplayObjectPtr& button) {
        auto b = std::dynamic_pointer_cast<core::widget::Button>(button);
        ASSERT_TRUE(b);
        b->triggerPressEvent();
    }
    std::shared_ptr<game::Application> app;
};

TEST_F(CombatOverlays, TheResultLayoutShowsTheOutcomeStarsDurationAndStatistics) {
    struct Case {
        const char* label;
        int winner;
        json raw;
        // Bound texts that the layout shows.
        std::map<std::string, std::string> texts;
        double bannerAlpha;
        int starsLit;
    };
    // Figures of one side: cardsPlayed appears as p1Summoned, cardsDestroyed as p1Destroyed and
    // spellsCast as p1Spells.
    const json stats = {{"cardsPlayed", 9}, {"cardsDestroyed", 4}, {"spellsCast", 2}};
    // 125 seconds are 2 * 60 + 5 and show as (02:05). 3600 seconds show as (60:00), because
    // minutes do not roll over into hours. Numbers may also come as text, a missing count shows as
    // 0 and a missing length as dashes.
    const std::vector<Case> cases = {
        {"a campaign win of two stars in 125 seconds", 1,
         {{"stats", {{"combat", {{"turns", 7}, {"length", 125}}}, {"character", stats}, {"opponent", json::object()}}},
          {"campaign", {{"starsAwarded", 2}}}},
         {{"resultText", "*result_win*"}, {"timeText", "(02:05)"}, {"turnsText", "7 *turns*"}, {"legendLeftName", "Player"},
          {"legendRightName", "Enemy"}, {"p1Destroyed", "4"}, {"p1Summoned", "9"}, {"p1Spells", "2"}, {"p2Destroyed", "0"}},
         1, 2},
        {"a loss of an hour with text numbers and no stars", 2,
         {{"stats", {{"combat", {{"turns", "12"}, {"length", "3600"}}}, {"opponent", {{"cardsPlayed", "5"}}}}}},
         {{"resultText", "*result_lost*"}, {"timeText", "(60:00)"}, {"turnsText", "12 *turns*"}, {"p2Summoned", "5"},
          {"p1Summoned", "0"}},
         0.6, 0},
        {"a win of three stars without figures", 1, {{"campaign", {{"starsAwarded", 3}}}},
         {{"resultText", "*result_win*"}, {"timeText", "(--:--)"}, {"turnsText", "0 *turns*"}}, 1, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        fillCombat(c.winner, c.raw);
        // fillCombat initialises the model, so the name is set after it and before the overlay
        // reads it.
        game::model::Combat::instance().enemyAccount.name = "Enemy";
        app->view->showOverlay("combat.Result");
        auto overlay = std::dynamic_pointer_cast<Result>(app->view->getCurrentOverlay());
        ASSERT_TRUE(overlay);
        ASSERT_TRUE(overlay->animator);
        // Long enough for the layout's animation to settle, so that the alphas below are final
        // values.
        advance(1500);
        for (const auto& [asset, text] : c.texts) {
            // The cast gives null both for a name the layout lacks and for an object that is no
            // text; either fails with the asset's name.
            auto shown = std::dynamic_pointer_cast<core::widget::Text>(overlay->animator->getDisplayObject(asset));
            ASSERT_TRUE(shown) << asset;
            EXPECT_EQ(shown->text, text) << asset;
        }
        // The loss group dims the banner; the stars group lights the awarded stars.
        EXPECT_NEAR(overlay->animator->getDisplayObject("banner")->alpha, c.bannerAlpha, 0.01);
        // With two stars awarded, stars 1 and 2 end at alpha 1 and star 3 stays at 0.25.
        for (int star = 1; star <= 3; ++star)
            EXPECT_NEAR(overlay->animator->getDisplayObject("star" + std::to_string(star))->alpha, star <= c.starsLit ? 1 : 0.25, 0.01)
                << star;
        // Each round must end with its overlay gone and the model cleared, since the next one
        // fills the same singleton again.
        app->view->hideOverlay({.time = 0});
        advance(500);
        EXPECT_EQ(app->view->getCurrentOverlay(), nullptr);
        EXPECT_FALSE(game::model::Combat::instance().self) << "hiding the result clears the combat model";
    }
}

TEST_F(CombatOverlays, TheResultsRewardTilesFollowTheTriggerAndATapThenCloses) {
    // Entries with `amount`, one read from `result` only, and one of amount 0 that gets no tile.
    fillCombat(1, {{"rewards", json::array({{{"name", "gold"}, {"amount", 50}, {"result", 50}},
                                            {{"name", "xp"}, {"amount", 0}, {"result", 0}, {"newLevel", 3}},
                                            {{"name", "rating"}, {"result", -12}},
                                            {{"name", "booster"}, {"amount", 1}}})}});
    app->view->showOverlay("combat.Result");
    auto overlay = std::dynamic_pointer_cast<Result>(app->view->getCurrentOverlay());
    ASSERT_TRUE(overlay);
    // Before the layout's trigger a tap does nothing.
    advance(600);
    // The flag guards onTap: until the layout's trigger sets it, the overlay stays open and has no
    // tiles.
    EXPECT_FALSE(overlay->isCloseAllowed);
    overlay->onTap({});
    advance(100);
    EXPECT_EQ(app->view->getCurrentOverlay(), overlay);
    EXPECT_TRUE(overlay->rewardButtons.empty());
    // Steps of 10 ms find the trigger to within 10 ms, which the tile timing below relies on. The
    // limit of 2000 ms keeps a missing trigger from looping forever.
    int waited = 0;
    while (!overlay->isCloseAllowed && waited < 2000) {
        advance(10);
        waited += 10;
    }
    ASSERT_TRUE(overlay->isCloseAllowed);
    // Four rewards give three tiles in their given order, as the experience entry has an amount of
    // 0. The rating has no amount, so its -12 comes from the result.
    ASSERT_EQ(overlay->rewardButtons.size(), 3u);
    // A copy of the list, so the tiles can still be checked while the overlay closes.
    const auto tiles = overlay->rewardButtons;
    EXPECT_EQ(tiles[0]->name, "gold");
    EXPECT_EQ(tiles[1]->name, "rating");
    EXPECT_EQ(tiles[1]->amount, -12);
    EXPECT_EQ(tiles[2]->name, "booster");
    // Tile k starts (k - 1) * 280 ms after the trigger.
    advance(100);
    // The tiles start at 0, 280 and 560 ms. The checks at about 100, 380 and 660 ms thus each find
    // one more tile visible, with the next one still at alpha 0.
    EXPECT_GT(tiles[0]->alpha, 0);
    EXPECT_EQ(tiles[1]->alpha, 0);
    advance(280);
    EXPECT_GT(tiles[1]->alpha, 0);
    EXPECT_EQ(tiles[2]->alpha, 0);
    advance(280);
    EXPECT_GT(tiles[2]->alpha, 0);
    // Lets the last tile finish coming in before the tap.
    advance(600);
    // A tap now plays the layout's "close" group, which ends in the overlay's close.
    overlay->onTap({});
    // The tiles are gone 120 ms after the tap; the overlay itself gets another 800 ms to close.
    advance(120);
    for (const auto& t : tiles) EXPECT_NEAR(t->alpha, 0, 0.01) << t->name;
    advance(800);
    EXPECT_EQ(app->view->getCurrentOverlay(), nullptr);
    EXPECT_FALSE(game::model::Combat::instance().getCombatResult().isInitialized());
}

TEST_F(CombatOverlays, TheResultsXpBarCountsFromBeforeTheCombatToNow) {
    auto character = app->getModel<game::model::Character>("character");
    // The first call sets the starting point and the second makes it the state before the update.
    // From 80 of 100 on level 3 it takes 20 to reach level 4, and 20 more give the 40 of the
    // reward.
    character->updateLevelXp(3, 80, 100);
    character->updateLevelXp(4, 20, 150);
    ASSERT_TRUE(character->levelXpBeforeUpdate);
    fillCombat(1, {{"rewards", json::array({{{"name", "xp"}, {"amount", 40}}})}});
    app->view->showOverlay("combat.Result");
    auto overlay = std::dynamic_pointer_cast<Result>(app->view->getCurrentOverlay());
    ASSERT_TRUE(overlay);
    auto bar = overlay->getXpBar();
    ASSERT_TRUE(bar) << "the layout's xpBar is the account's experience bar";
    ASSERT_TRUE(bar->getShownState());
    // Checked before time advances: the bar must start at the old level and not jump to the new
    // one.
    EXPECT_EQ(bar->getShownState()->level, 3);
    advance(3000);
    using LevelXp = game::view::element::account::WithXp::LevelXp;
    // After the count the bar has crossed the level and taken over its new maximum of 150.
    EXPECT_EQ(*bar->getShownState(), (LevelXp{4, 20, 150}));
    EXPECT_EQ(bar->getLevelText(), "4");
}

TEST_F(CombatOverlays, TheResultSceneShowsTheQueuedResultAndThenItsNextScene) {
    fillCombat(1, {{"rewards", json::array()}});
    // As the combat controller does at the end of a combat.
    app->queueOverlay("combat.Result");
    app->redirect("combat.result", {{"nextScene", "campaign.world"}}, 200);
    advance(600);
    // The scene manager's name carries the "game." prefix that the redirect leaves out.
    EXPECT_EQ(platform::SceneManager::current().getSceneName("current").value_or(""), "game.combat.result");
    EXPECT_EQ(app->view->getCurrentOverlay(), nullptr) << "the overlay waits for the portrait's layout";
    advance(900);
    auto overlay = std::dynamic_pointer_cast<Result>(app->view->getCurrentOverlay());
    ASSERT_TRUE(overlay);
    advance(1500);
    ASSERT_TRUE(overlay->isCloseAllowed);
    // An empty reward list gives no tiles, yet closing is still allowed.
    EXPECT_TRUE(overlay->rewardButtons.empty());
    // The tap closes the overlay, and only then does the result scene go on to the scene named in
    // its nextScene parameter.
    overlay->onTap({});
    advance(1500);
    EXPECT_EQ(platform::SceneManager::current().getSceneName("current").value_or(""), "game.campaign.world");
    EXPECT_EQ(app->view->getCurrentOverlay(), nullptr);
}

TEST_F(CombatOverlays, TheWaitsCancelLeavesTheQueue) {
    devserver::HttpServer http;
    devserver::SocketServer socket;
    ASSERT_TRUE(http.start());
    ASSERT_TRUE(socket.start());
    devserver::CombatServer combatServer{socket};
    // The combat calls have to be installed before the client sends any.
    combatServer.install(http);
    // The address is taken from the server once it is running.
    connection::game().setUrl(http.gameUrl());
    auto pvp = std::make_shared<game::model::Pvp>();
    (*app->model)["pvp"] = pvp;
    app->controller["combat"] = std::make_shared<game::controller::Combat>(app->model);

    app->view->showOverlay("combat.PvpWaiting");
    advance(500);
    auto overlay = std::dynamic_pointer_cast<PvpWaiting>(app->view->getCurrentOverlay());
    ASSERT_TRUE(overlay);
    EXPECT_EQ(overlay->getSearchGroup(), "smallSearchGroup");

    // Gives the model a waiting state, so that "None" at the end can only come from the cancel.
    pvp->updateData({{"state", 2}});
    press(overlay->getCancelButton());
    // The answer comes over a real connection, so the runtime is pumped until the overlay has gone
    // instead of being advanced by a fixed time.
    ASSERT_TRUE(testsupport::pumpUntil(engine->runtime(), [&] { return app->view->getCurrentOverlay() == nullptr; }));
    // Exactly one call: a single press must not send the cancel twice.
    EXPECT_EQ(http.callsOf("Pvp.cancelWaiting").size(), 1u);
    EXPECT_EQ(pvp->state.get(), std::optional<std::string>("None"));
    // The controller and the client's address go before the servers stop, so the client no longer
    // points at a stopped one.
    app->controller.clear();
    connection::game().setUrl("");
    socket.stop();
    http.stop();
}

// Needs the real renderer, which DevSceneRun brings along, and so does without the fixture. The
// application's setup and cleanup are therefore repeated here.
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
    // Filled once before the loop. The result overlay clears the model when hidden, so it has to
    // be the last in the list.
    fillCombat(1, {{"rewards", json::array({{{"name", "gold"}, {"amount", 50}}, {{"name", "xp"}, {"amount", 30}}})},
                   {"stats", {{"combat", {{"turns", 9}, {"length", 240}}},
                              {"character", {{"cardsPlayed", 8}, {"cardsDestroyed", 3}, {"spellsCast", 2}}}}},
                   {"campaign", {{"starsAwarded", 3}}}});
    game::model::Combat::instance().enemyAccount.name = "Rook";
    for (const char* name : {"combat.PvpWaiting", "combat.Result"}) {
        SCOPED_TRACE(name);
        app->view->showOverlay(name);
        // The result's tiles have come in and its bar has counted up by then.
        run.runtime().advance(std::string(name) == "combat.Result" ? 3000 : 600);
        run.runtime().advanceFrames(2);
        auto shot = run.shot(dir + "/" + name + ".png");
        ASSERT_TRUE(shot);
        // The window sits over the centre of the screen.
        const auto a = testsupport::pixelAt(before.get(), 682, 384), b = testsupport::pixelAt(shot.get(), 682, 384);
        EXPECT_GT(std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b), 30);
        // Each overlay is gone before the next is shown, so no picture contains the other window.
        app->view->hideOverlay({.time = 0});
        run.runtime().advance(600);
    }
    game::model::Combat::instance().clear();
    core::gameApplication() = nullptr;
}

}  // namespace
