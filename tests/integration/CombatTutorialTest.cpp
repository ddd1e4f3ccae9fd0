// The tutorial combats against the devserver's scripted tutorial opponents, headless on the manual
// clock: the steps of "combat1" to "combat4" on the real combat screen, the before-combat steps
// over the mission overlay, and a step that outlives its combat scene.
#include <SDL_image.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <thread>

#include <gtest/gtest.h>

#include "CombatServer.h"
#include "GameWorld.h"
#include "HttpServer.h"
#include "SocketServer.h"
#include "connection/Connection.h"
#include "core/application/layer/OverlayLayerManager.h"
#include "core/application/view/Manager.h"
#include "game/Application.h"
#include "game/controller/Combat.h"
#include "game/controller/Tutorial.h"
#include "game/model/Combat.h"
#include "game/model/Tutorial.h"
#include "game/view/component/combat/Battlefield.h"
#include "game/view/component/combat/Character.h"
#include "game/view/component/combat/EndTurn.h"
#include "game/view/component/combat/battlefield/Abstract.h"
#include "game/view/component/combat/hand/Abstract.h"
#include "game/view/component/tutorial/BattleTutorialOverlay.h"
#include "game/view/element/card/Combat.h"
#include "game/view/element/card/Compact.h"
#include "game/view/overlay/campaign/Mission.h"
#include "game/view/overlay/card/Detail.h"
#include "game/view/overlay/card/detail/DetailCallout.h"
#include "game/view/scene/Combat.h"
#include "platform/display/Shapes.h"
#include "support/ClientRoad.h"
#include "support/CombatTouch.h"
#include "support/GlContext.h"

namespace {

using nlohmann::json;
using game::view::component::tutorial::BattleTutorialOverlay;
using game::view::component::tutorial::CardDragExpectedTutorialOverlay;

class CombatTutorial : public testsupport::ClientRoad {
protected:
    CombatTutorial() : ClientRoad("combat-tutorial") {}
    void SetUp() override {
        ClientRoad::SetUp();
        writeIdentifier("device-ct");
        startServer();
        server->lobby().addAccount("device-ct", {{8, "Ira", "de", 696}});
        ASSERT_TRUE(socket.start());
        combatServer.install(*server);
    }
    void TearDown() override {
        ClientRoad::TearDown();
        game::model::Combat::instance().clear();
        socket.stop();
    }
    // Starts the client drawn, with that many tutorial combats finished.
    void start(int finishedTutorialCombats) {
        // Only the tutorial set: a campaign with set 1 counts all four tutorial combats as done.
        server->gameWorld().edit([&](json& s) {
            json set0 = s["campaign"]["battlesets"][0];
            set0["finishedDifficulty"] = "none";
            set0["finishedBattle"] = finishedTutorialCombats;
            s["campaign"]["battlesets"] = json::array({set0});
        });
        drawn = true;
        try {
            startClient();
        } catch (const std::exception& e) {
            ORV_NO_GL_CONTEXT(e.what());
        }
        ASSERT_TRUE(pumpUntil([&] { return game() && game()->initialized; })) << scene();
    }
    std::shared_ptr<game::Application> game() const { return std::static_pointer_cast<game::Application>(core::gameApplication()); }
    std::shared_ptr<game::controller::Combat> combat() const { return game()->getController<game::controller::Combat>("combat"); }
    std::shared_ptr<game::controller::Tutorial> tutorial() const { return game()->getController<game::controller::Tutorial>("tutorial"); }
    std::shared_ptr<game::model::Tutorial> tutorialModel() const { return game()->getModel<game::model::Tutorial>("tutorial"); }
    std::shared_ptr<game::view::scene::Combat> combatScene() const {
        return std::dynamic_pointer_cast<game::view::scene::Combat>(game()->view->getScene("combat"));
    }
    std::shared_ptr<game::view::component::combat::Character> self() const {
        auto s = combatScene();
        return s ? s->character[0] : nullptr;
    }
    std::shared_ptr<BattleTutorialOverlay> step() const {
        return std::dynamic_pointer_cast<BattleTutorialOverlay>(tutorial()->getCurrentStepObj());
    }
    bool at(const std::string& sequence, int n) const {
        auto t = tutorial();
        return t && t->getCurrentTutorial() == sequence && t->getCurrentStep() == n && t->getCurrentStepObj();
    }
    ::testing::AssertionResult reach(const std::string& sequence, int n, double realMs = 60000) {
        if (pumpUntil([&] { return at(sequence, n); }, realMs, 20)) return ::testing::AssertionSuccess();
        auto t = tutorial();
        return ::testing::AssertionFailure() << "not at " << sequence << " " << n << " but at "
                                             << (t && t->getCurrentTutorial() ? *t->getCurrentTutorial() : "none") << " "
                                             << (t ? t->getCurrentStep() : -1);
    }
    void tap(double x, double y) { testsupport::tapAt(*engine, x, y); }
    // Runs `clockMs` of the manual clock, whatever the machine's load (a refused drop's card is
    // back in the hand afterwards, so the next drag takes it from there), then waits until the
    // server acknowledged what the combat socket sent meanwhile.
    void clockFor(double clockMs) {
        settle(clockMs);
        pumpUntil([] { return !connection::combat().outstandingId() && !connection::combat().hasWaiting(); }, 30000, 20);
    }
    void hold(platform::Point p) { testsupport::holdAt(*engine, p.x, p.y); }
    static platform::Point centreOf(const platform::DisplayObjectPtr& o) { return testsupport::centreOf(o); }
    // Taps through the tap-to-continue step on screen, once its box is fully shown.
    ::testing::AssertionResult tapThrough(const std::string& sequence, int n) {
        if (!at(sequence, n)) return ::testing::AssertionFailure() << "not at " << sequence << " " << n;
        auto shown = step();
        if (!pumpUntil([&] { return shown->isTapToContinue(); }, 30000, 20))
            return ::testing::AssertionFailure() << sequence << " " << n << " never waits for a tap";
        tap(60, 60);
        if (!pumpUntil([&] { return tutorial()->getCurrentStepObj() != shown; }, 30000, 20))
            return ::testing::AssertionFailure() << sequence << " " << n << " did not end at the tap";
        return ::testing::AssertionSuccess();
    }
    std::size_t sent(const std::string& method) const { return socket.requestIdsOf(method).size(); }
    // The params of the last request of that method.
    json lastCombatParams(const std::string& method) const {
        json last;
        for (const auto& r : socket.requests())
            if (r["data"].value("method", "") == method) last = r["data"].value("params", json());
        return last;
    }
    bool idle() const {
        auto q = combat()->queue();
        return q && q->size() == 0 && !q->processing;
    }
    void tapEndTurn() {
        auto button = combatScene()->endTurnButton();
        const auto c = centreOf(button);
        tap(c.x, c.y);
    }
    // The player's turn with nothing in the queue.
    ::testing::AssertionResult ownTurnSettled() {
        if (pumpUntil([&] { return combat()->isOwnTurn() && idle(); }, 60000, 20)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the player's turn did not come";
    }
    std::string shot(const std::string& name) {
        const std::string dir = std::string(ORV_BINARY_DIR) + "/tutorial-screens";
        std::filesystem::create_directories(dir);
        const std::string png = dir + "/" + name + ".png";
        std::string error;
        EXPECT_TRUE(engine->saveScreenshot(png, &error)) << error;
        EXPECT_TRUE(engine->saveScreenshot(png, &error)) << error;
        return png;
    }
    // Waits until the step's text box is fully shown, then saves the screen.
    void shotWhenShown(const std::string& name) {
        auto shown = tutorial()->getCurrentStepObj();
        ASSERT_TRUE(shown);
        pumpUntil([&] { return shown->getTextBox() && shown->getTextBox()->alpha >= 1; }, 6000, 20);
        settle(300);
        shot(name);
    }
    // A touch probe under everything of the combat screen: counts the touches that reach it.
    std::shared_ptr<platform::Rect> addProbe(int& touches) {
        auto probe = platform::Rect::create(1365, 768);
        probe->alpha = 0.01;
        probe->addEventListener("touch", [&touches](const platform::DisplayEvent& e) {
            if (e.phase == "began") ++touches;
            return true;
        });
        combatScene()->view()->insert(probe);
        probe->toBack();
        return probe;
    }

    devserver::SocketServer socket;
    devserver::CombatServer combatServer{socket};
};

// combat1: dragging is off until step 9; a drop on a field that is not expected is refused and the
// step goes on; the end-turn step frees the screen, blocks it during the opponent's turn and ends
// at the player's next round.
TEST_F(CombatTutorial, TheFirstCombatLetsOnlyTheExpectedPlaysThroughAndWaitsForTheNextOwnRound) {
    start(0);
    ASSERT_TRUE(reach("combat1", 1));
    ASSERT_TRUE(pumpUntil([&] { return combatScene() && combatScene()->isOpened(); }, 30000, 20));
    EXPECT_FALSE(combat()->canDragCards()) << "step 1 switches dragging off";
    shotWhenShown("combat1-1");
    for (int n = 1; n <= 6; ++n) {
        // The masked steps and the hand's, for a look.
        if (n == 2 || n == 3 || n == 6) shotWhenShown("combat1-" + std::to_string(n));
        ASSERT_TRUE(tapThrough("combat1", n));
    }
    ASSERT_TRUE(reach("combat1", 7));
    ASSERT_TRUE(ownTurnSettled());
    // Step 7: the hand cards are usable; a drag goes nowhere, a hold opens the details.
    auto hand = self()->getHand();
    ASSERT_TRUE(hand->getCard(1));
    EXPECT_TRUE(step()->isLifted(hand->getCard(1).get()));
    const auto playsBefore = sent("playCard");
    testsupport::dragHandCard(*engine, *self(), 1, 3);
    clockFor(400);
    EXPECT_EQ(sent("playCard"), playsBefore) << "no play while dragging is off";
    EXPECT_TRUE(game::model::Combat::instance().self->hasCardOnHand(1));
    hold(centreOf(hand->getCard(1)));
    EXPECT_TRUE(pumpUntil([&] { return game()->view->getOverlayManager()->getCurrentOverlayName() == "card.Detail"; }, 30000, 20))
        << "holding a hand card in step 7 opens its details";
    // The details open above the step; a tap outside them closes them, the next one goes on.
    settle(2000);
    tap(60, 60);
    EXPECT_TRUE(pumpUntil([&] { return !game()->view->getOverlayManager()->getCurrentOverlay(); }, 30000, 20));
    EXPECT_TRUE(at("combat1", 7));
    ASSERT_TRUE(tapThrough("combat1", 7));
    ASSERT_TRUE(tapThrough("combat1", 8));

    // Step 9: the expected play is hand slot 1 onto field 3.
    ASSERT_TRUE(reach("combat1", 9));
    EXPECT_TRUE(combat()->canDragCards());
    const auto& expected = tutorialModel()->getExpectedAction();
    ASSERT_TRUE(expected);
    EXPECT_EQ(expected->action, "playCard");
    EXPECT_EQ(expected->firstSourceSlot(), 1);
    EXPECT_EQ(expected->firstTargetSlot(), 3);
    auto drag = std::dynamic_pointer_cast<CardDragExpectedTutorialOverlay>(step());
    ASSERT_TRUE(drag);
    EXPECT_TRUE(drag->getHand()) << "the finger shows the drag at once";
    auto card1 = std::dynamic_pointer_cast<game::view::element::card::Compact>(hand->getCard(1));
    ASSERT_TRUE(card1);
    EXPECT_TRUE(card1->getTutorialHighlight()) << "the expected card is marked";
    // Field 2 is not allowed: refused on the client, nothing sent, the step goes on.
    testsupport::dragHandCard(*engine, *self(), 1, 2);
    clockFor(500);
    EXPECT_EQ(sent("playCard"), playsBefore);
    EXPECT_TRUE(at("combat1", 9));
    EXPECT_TRUE(game::model::Combat::instance().self->hasCardOnHand(1));
    EXPECT_FALSE(game::model::Combat::instance().self->battlefieldArea.cards.getByIndex(2));
    // Field 3 is: the play goes out and the step ends after the card landed.
    testsupport::dragHandCard(*engine, *self(), 1, 3);
    ASSERT_TRUE(pumpUntil([&] { return sent("playCard") == playsBefore + 1; }, 30000, 20));
    EXPECT_EQ(lastCombatParams("playCard"), (json{{"cardIndex", 1}, {"targetField", 3}}));
    ASSERT_TRUE(reach("combat1", 10));
    EXPECT_TRUE(game::model::Combat::instance().self->battlefieldArea.cards.getByIndex(3));

    // Step 10: the end-turn tap frees the screen at once.
    ASSERT_TRUE(ownTurnSettled());
    int touches = 0;
    auto probe = addProbe(touches);
    auto endTurnStep = step();
    EXPECT_TRUE(endTurnStep->waitsForOwnTurn());
    tap(20, 384);
    EXPECT_EQ(touches, 0) << "the dimming takes touches before the tap";
    tapEndTurn();
    EXPECT_FALSE(endTurnStep->getTextBox()->parent()) << "the text box went with the tap";
    EXPECT_TRUE(endTurnStep->getBackgroundLayer()->isRemoved()) << "the dimming went with the tap";
    EXPECT_FALSE(endTurnStep->getHand()) << "the finger went with the tap";
    tap(20, 384);
    EXPECT_EQ(touches, 1) << "the screen is free in the player's own turn";
    // The request reaches the server in real time; the clock barely moves meanwhile.
    EXPECT_TRUE(pumpUntil([&] { return sent("endTurn") == 1u; }, 30000, 1));
    // The opponent's turn: every touch is taken until the player's next round.
    ASSERT_TRUE(pumpUntil([&] { return endTurnStep->getClickBlocker()->isVisible; }, 60000, 20));
    EXPECT_TRUE(at("combat1", 10));
    tap(20, 384);
    EXPECT_EQ(touches, 1) << "the click blocker takes touches in the opponent's turn";
    ASSERT_TRUE(reach("combat1", 11));
    EXPECT_TRUE(combat()->isOwnTurn()) << "the step ended at the player's round start";
    EXPECT_EQ(combatServer.tutorialRound(), 2);
    probe->removeSelf();
    shotWhenShown("combat1-11");
}

// A step still shown when its combat scene goes touches nothing of it and ends the sequence.
TEST_F(CombatTutorial, AStepThatOutlivesItsCombatSceneLetsGoOfIt) {
    start(0);
    ASSERT_TRUE(reach("combat1", 1));
    for (int n = 1; n <= 6; ++n) ASSERT_TRUE(tapThrough("combat1", n));
    ASSERT_TRUE(reach("combat1", 7));
    auto lifted = step();
    std::weak_ptr<platform::Group> dragLayer = combatScene()->draggingLayer;
    EXPECT_EQ(dragLayer.lock()->parent().get(), lifted.get()) << "the dragging layer lives in the step";
    std::weak_ptr<platform::DisplayObject> card = self()->getHand()->getCard(1);
    ASSERT_TRUE(lifted->isLifted(card.lock().get()));
    // The combat ends; its scene goes after the result shows.
    combatServer.endCombat(2);
    // The push service is not part of this client yet: the result is handed over as it would.
    ASSERT_TRUE(pumpUntil([&] { return !combatServer.lastResult().is_null() && game::model::Combat::instance().isFinished; }, 30000, 20));
    combat()->onCombatResult(combatServer.lastResult());
    ASSERT_TRUE(pumpUntil([&] { return !combatScene(); }, 30000, 20)) << scene();
    EXPECT_TRUE(lifted->hasLostScene());
    EXPECT_FALSE(lifted->getScene());
    EXPECT_FALSE(tutorial()->getCurrentTutorial()) << "the sequence ended with the scene";
    EXPECT_TRUE(lifted->isRemoved());
    EXPECT_EQ(lifted->liftedCount(), 0u);
    EXPECT_TRUE(!card.lock() || card.lock()->isRemoved()) << "the lifted card went with the scene";
    EXPECT_TRUE(!dragLayer.lock() || dragLayer.lock()->isRemoved()) << "the dragging layer went with the scene";
    settle(1000);
}

// combat2: the opponent begins; step 4 ends only when the card details show, the opponent's card
// showing as ready meanwhile.
TEST_F(CombatTutorial, TheSecondCombatsDetailStepEndsOnlyWhenTheCardDetailsShow) {
    start(1);
    // The mission overlay of the tutorial set points at its fight button.
    ASSERT_TRUE(reach("combat2_prestart", 1));
    auto mission = std::dynamic_pointer_cast<game::view::overlay::campaign::Mission>(game()->view->getCurrentOverlay());
    ASSERT_TRUE(mission);
    shotWhenShown("combat2_prestart-1");
    mission->pressStart();
    EXPECT_FALSE(tutorial()->getCurrentTutorial()) << "the fight button finishes the before-combat step";
    ASSERT_TRUE(reach("combat2", 1));
    shotWhenShown("combat2-1");
    ASSERT_TRUE(tapThrough("combat2", 1));
    ASSERT_TRUE(reach("combat2", 2));
    ASSERT_TRUE(reach("combat2", 3));
    EXPECT_TRUE(combat()->isOwnTurn()) << "step 2 ended at the player's first round";
    ASSERT_TRUE(tapThrough("combat2", 3));
    ASSERT_TRUE(reach("combat2", 4));
    auto enemy = combatScene()->battlefieldView->getAreaEnemy()->cardView(3);
    ASSERT_TRUE(enemy) << "the opponent played its card onto field 3";
    EXPECT_TRUE(enemy->model()->ready.get()) << "shown as ready while the step exists";
    auto detailStep = step();
    for (auto [x, y] : {std::pair{60.0, 60.0}, {680.0, 384.0}, {1300.0, 700.0}}) tap(x, y);
    clockFor(2000);
    EXPECT_TRUE(at("combat2", 4)) << "taps elsewhere change nothing";
    hold(centreOf(enemy));
    ASSERT_TRUE(reach("combat2", 5));
    EXPECT_EQ(game()->view->getOverlayManager()->getCurrentOverlayName(), "card.Detail") << "step 5 keeps the details open";
    EXPECT_FALSE(enemy->model()->ready.get()) << "not ready again once the step went";
}

// combat2 step 5 at both widths: the details of the opponent's card explain its one ability in a
// callout, and the step's box lies wholly on screen beside them, over none of them.
class CombatTutorialWidths : public CombatTutorial, public ::testing::WithParamInterface<int> {
protected:
    CombatTutorialWidths() { windowWidth = GetParam(); }
};

TEST_P(CombatTutorialWidths, TheSecondCombatsDetailsStepShowsTheAbilityCalloutAndItsBoxBesideThemOnScreen) {
    start(1);
    ASSERT_TRUE(reach("combat2_prestart", 1));
    auto mission = std::dynamic_pointer_cast<game::view::overlay::campaign::Mission>(game()->view->getCurrentOverlay());
    ASSERT_TRUE(mission && mission->getAttackButton());
    auto prestart = tutorial()->getCurrentStepObj();
    ASSERT_TRUE(pumpUntil([&] { return prestart->getTextBox() && prestart->getTextBox()->alpha >= 1; }, 8000, 20));
    const auto attack = centreOf(mission->getAttackButton());
    tap(attack.x, attack.y);
    ASSERT_TRUE(reach("combat2", 1));
    ASSERT_TRUE(tapThrough("combat2", 1));
    ASSERT_TRUE(reach("combat2", 3));
    ASSERT_TRUE(tapThrough("combat2", 3));
    ASSERT_TRUE(reach("combat2", 4));
    auto enemy = combatScene()->battlefieldView->getAreaEnemy()->cardView(3);
    ASSERT_TRUE(enemy);
    hold(centreOf(enemy));
    ASSERT_TRUE(reach("combat2", 5));
    auto details = std::dynamic_pointer_cast<game::view::overlay::card::Detail>(game()->view->getCurrentOverlay());
    ASSERT_TRUE(details && details->detailGroup);
    auto shown = tutorial()->getCurrentStepObj();
    ASSERT_TRUE(pumpUntil([&] { return shown->getTextBox() && shown->getTextBox()->alpha >= 1; }, 8000, 20));
    settle(300);
    const auto png = shot("combat2-5-" + std::to_string(GetParam()));
    int callouts = 0;
    for (const auto& c : details->detailGroup->children())
        if (std::dynamic_pointer_cast<game::view::overlay::card::detail::DetailCallout>(c) && c->isVisible) ++callouts;
    EXPECT_EQ(callouts, 1) << "the card's one ability (armour piercing) is explained";
    const double w = engine->display().contentWidth(), h = engine->display().contentHeight();
    auto onScreen = [&](const platform::Bounds& b) { return !b.empty && b.xMin >= 0 && b.yMin >= 0 && b.xMax <= w && b.yMax <= h; };
    const auto d = details->detailGroup->contentBounds(), box = shown->getTextBox()->contentBounds();
    auto text = [](const platform::Bounds& b) {
        return "(" + std::to_string(int(b.xMin)) + ", " + std::to_string(int(b.yMin)) + ")-(" + std::to_string(int(b.xMax)) + ", " +
               std::to_string(int(b.yMax)) + ")";
    };
    EXPECT_TRUE(onScreen(box)) << "box at " << text(box) << " on " << w << " x " << h << ", " << png;
    EXPECT_TRUE(onScreen(d)) << "details at " << text(d);
    const bool apart = box.xMin >= d.xMax || box.xMax <= d.xMin || box.yMin >= d.yMax || box.yMax <= d.yMin;
    EXPECT_TRUE(apart) << "box at " << text(box) << " over the details at " << text(d) << ", " << png;
    // Shrunk only where the screen is too narrow for both.
    if (GetParam() == 1365) EXPECT_EQ(details->detailGroup->xScale, 1);
    EXPECT_GE(details->detailGroup->xScale, 0.75);
}

INSTANTIATE_TEST_SUITE_P(Widths, CombatTutorialWidths, ::testing::Values(1365, 1024));

// combat3: the spell step shows nothing until two round starts have passed and a cast is
// expected; the cast of spell 1 onto the expected field ends it.
TEST_F(CombatTutorial, TheThirdCombatsSpellStepWaitsForTwoRoundStartsAndACastExpectation) {
    start(2);
    ASSERT_TRUE(reach("combat3_prestart", 1));
    shotWhenShown("combat3_prestart-1");
    std::dynamic_pointer_cast<game::view::overlay::campaign::Mission>(game()->view->getCurrentOverlay())->pressStart();
    ASSERT_TRUE(reach("combat3", 1));
    shotWhenShown("combat3-1");
    ASSERT_TRUE(tapThrough("combat3", 1));
    ASSERT_TRUE(tapThrough("combat3", 2));
    ASSERT_TRUE(reach("combat3", 3));
    EXPECT_FALSE(combat()->canCastSpell(1)) << "no spell may be cast before step 5";
    ASSERT_TRUE(ownTurnSettled());
    testsupport::dragHandCard(*engine, *self(), 1, 2);
    ASSERT_TRUE(reach("combat3", 4));
    tapEndTurn();
    ASSERT_TRUE(reach("combat3", 5)) << "the end-turn tap ends step 4 at once";
    auto spellStep = step();
    EXPECT_FALSE(spellStep->getHand());
    EXPECT_FALSE(spellStep->getTextBox());
    // The opponent's round: one round start, still nothing.
    ASSERT_TRUE(pumpUntil([&] { return !combat()->isOwnTurn() && combatScene()->battlefieldView->getAreaEnemy()->cardView(3); }, 60000, 20));
    EXPECT_FALSE(spellStep->getHand());
    EXPECT_FALSE(spellStep->getTextBox());
    // The player's round brings the second round start and the cast expectation.
    ASSERT_TRUE(pumpUntil([&] { return spellStep->getHand() != nullptr; }, 60000, 20));
    ASSERT_TRUE(tutorialModel()->getExpectedAction());
    EXPECT_EQ(tutorialModel()->getExpectedAction()->action, "castSpell");
    EXPECT_TRUE(spellStep->getTextBox());
    EXPECT_TRUE(at("combat3", 5));
    shotWhenShown("combat3-5");
    ASSERT_TRUE(ownTurnSettled());
    EXPECT_FALSE(combat()->canCastSpell(2)) << "only spell 1 may be cast";
    EXPECT_TRUE(combat()->canCastSpell(1));
    const auto castsBefore = sent("castSpell");
    EXPECT_TRUE(combat()->castSpell(1, 2, 3));
    ASSERT_TRUE(reach("combat3", 6));
    ASSERT_TRUE(pumpUntil([&] { return sent("castSpell") == castsBefore + 1; }, 30000, 20));
    EXPECT_EQ(lastCombatParams("castSpell"),
              (json{{"spellIndex", 1}, {"targetCharacterNr", 2}, {"targetField", 3}}));
    // The server took the cast: nothing is expected any more.
    ASSERT_TRUE(pumpUntil([&] { return !tutorialModel()->getExpectedAction(); }, 30000, 20));
}

// The first steps of the sequences not shown above, saved for a look: combat4 and the before-combat
// and lost steps over the mission overlay.
TEST_F(CombatTutorial, TheFirstStepsOfTheRemainingSequencesRender) {
    start(3);
    ASSERT_TRUE(reach("combat4_prestart", 1));
    shotWhenShown("combat4_prestart-1");
    for (const char* sequence : {"combat1_prestart", "combat_lost"}) {
        tutorial()->finishCurrentTutorial();
        ASSERT_TRUE(tutorial()->startTutorial(sequence));
        ASSERT_TRUE(reach(sequence, 1));
        shotWhenShown(std::string(sequence) + "-1");
    }
    tutorial()->finishCurrentTutorial();
    std::dynamic_pointer_cast<game::view::overlay::campaign::Mission>(game()->view->getCurrentOverlay())->pressStart();
    ASSERT_TRUE(reach("combat4", 1));
    shotWhenShown("combat4-1");
    ASSERT_TRUE(tapThrough("combat4", 1));
    EXPECT_FALSE(tutorial()->getCurrentTutorial()) << "combat4 has one step";
}

}  // namespace
