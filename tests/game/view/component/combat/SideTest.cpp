// The combat sides on the manual clock: plays, refused plays, attacks, draws and the opponent's
// positioning, each flight with its own completion; and the combat scene's projectile and music
// rules.
#include <gtest/gtest.h>

#include "CombatSidesFixture.h"
#include "game/view/component/combat/Battlefield.h"
#include "game/view/component/combat/Enemy.h"
#include "game/view/component/combat/Self.h"
#include "game/view/component/combat/avatar/Abstract.h"
#include "game/view/component/combat/battlefield/Abstract.h"
#include "game/view/element/Bubble.h"
#include "game/view/element/card/Combat.h"
#include "game/view/element/card/Compact.h"
#include "game/view/scene/Combat.h"

namespace combatviewtest {
namespace {

using game::view::scene::Combat;
namespace side = game::view::component::combat;

// Only the difference between the two points counts. The distance is cut to whole points before
// the speed divides it, so 600.9 points at speed 1 take 600 ms and 600 points at 0.4 take 600 /
// 0.4 = 1500 ms. Rotation 0 points up and grows clockwise: right is 90, down is 180.
TEST(CombatSceneRules, ProjectileFlightTimeAndRotation) {
    struct Case {
        const char* label;
        double dx, dy, speed, ms, rotation;
    };
    // The last row pins the degenerate input: equal points give a flight of 0 ms, and the rotation
    // falls back to 90, the same value as a shot to the right.
    const Case cases[] = {
        {"600 points at speed 1", 600, 0, 1, 600, 90},
        {"600.9 points are cut to 600", 600.9, 0, 1, 600, 90},
        {"a barrel at 0.4", 0, -600, 0.4, 1500, 0},
        {"straight down", 0, 300, 1, 300, 180},
        {"no distance", 0, 0, 1, 0, 90},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The start lies away from the origin, so a calculation that used the target's coordinates
        // instead of the difference would fail the rows.
        const auto f = Combat::projectileFlight({100, 200}, {100 + c.dx, 200 + c.dy}, c.speed);
        EXPECT_DOUBLE_EQ(f.ms, c.ms);
        EXPECT_NEAR(f.rotation, c.rotation, 1e-9);
    }
}

// The side with the smaller share of its full health decides, whichever side that is: below 40
// percent gives level 3, from 40 to below 80 gives level 2, and from 80 gives level 1.
TEST(CombatSceneRules, MusicIntensityByTheLowerHealthShare) {
    struct Case {
        double own, enemy;
        int level;
    };
    // The maximum is 100 for both sides, so each number is also a percentage. The pairs 39/40 and
    // 79/80 sit on both sides of a threshold and show that the threshold itself belongs to the
    // calmer level.
    const Case cases[] = {{39, 100, 3}, {40, 100, 2}, {100, 39, 3}, {79, 100, 2}, {80, 100, 1}, {100, 100, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.own) + " / " + std::to_string(c.enemy));
        EXPECT_EQ(Combat::musicIntensity(c.own, 100, c.enemy, 100), c.level);
    }
}


// Two plays overlap to show that a refusal touches one flight only. At 300 ms both cards are still
// under way, at 410 ms the untouched one has landed, and at 710 ms the refused one must be back at
// its old place.
TEST_F(SideTest, AnOwnPlayLandsAfter400msAndARefusedOneInFlightGoesBackAlone) {
    build();
    std::vector<std::string> done;
    auto card1 = own->getHand()->getCard(1), card2 = own->getHand()->getCard(2);
    ASSERT_TRUE(card1 && card2);
    // The position is read before the play starts, because the same card object is moved by the
    // flight and is later compared with these values.
    const double startX = card1->x, startY = card1->y;
    own->animatePlayCard(1, 3, [&] { done.push_back("play1"); });
    own->animatePlayCard(2, 5, [&] { done.push_back("play2"); });
    advance(300);
    EXPECT_TRUE(done.empty());
    // The first play is refused mid-flight: the other lands, the refused one goes back and never
    // calls back.
    bool modelChanged = false;
    own->revertPlayCard(1, 3, [&] { modelChanged = true; });
    advance(110);
    EXPECT_EQ(done, (std::vector<std::string>{"play2"}));
    // This second wait outlasts the time at which the first play would have landed, so a
    // completion that was merely delayed by the refusal would show up here as a second entry.
    advance(300);
    EXPECT_EQ(done, (std::vector<std::string>{"play2"}));
    EXPECT_FALSE(modelChanged) << "the model never changed for a play in flight";
    EXPECT_DOUBLE_EQ(card1->x, startX);
    EXPECT_DOUBLE_EQ(card1->y, startY);
    // Both ways of ending, landing and refusal, have to take their flight off the side's list. A
    // count above zero would mean that one of them was left behind.
    EXPECT_EQ(own->flights(), 0u);
}

// Unlike a refusal in flight, this one has to run its callback, because the model already counts
// the card as played. The hand view fills slot 1 again only after that callback has changed the
// model.
TEST_F(SideTest, ARefusedPlayThatHadLandedGoesToThePileAndTheModelRevertRuns) {
    build();
    // Field 4 holds the own card: a landed play's revert turns it into a compact copy that grows,
    // flips and shrinks into the pile (900 ms), then the model is told and the card is drawn again
    // from the pile into its hand slot.
    auto self = std::dynamic_pointer_cast<game::model::combat::character::Self>(combat->character(1));
    auto hand = own->getHand();
    // Emptying the slot in the model sets up the state after a landed play. The short advance then
    // lets the hand view follow before it is checked.
    self->hand.removeByIndex(1);
    advance(20);
    ASSERT_EQ(hand->getCard(1), nullptr);
    ASSERT_NE(battlefield->getAreaSelf()->cardView(4), nullptr);
    // The data is taken while the field view still exists. The revert removes that view at once,
    // and the callback needs the data later to give the card back to the model.
    const auto cardData = battlefield->getAreaSelf()->cardView(4)->model()->data;
    int modelChanged = 0;
    const double t0 = now();
    // The callback stands in for what the caller does with the model. The counter shows that it
    // runs once, and the model's own revert inside it is what makes the card appear in the hand
    // again.
    own->revertPlayCard(1, 4, [&] {
        ++modelChanged;
        self->revertPlayCard(1, 4, cardData);
    });
    EXPECT_EQ(battlefield->getAreaSelf()->cardView(4), nullptr) << "the field card made way for its copy";
    // 880 ms is just short of the 900 ms animation, and 60 ms more brings the clock to 940, which
    // leaves room for the frame step.
    advance(880);
    EXPECT_EQ(modelChanged, 0);
    advance(60);
    EXPECT_EQ(modelChanged, 1);
    EXPECT_GE(now() - t0, 900);
    auto drawn = hand->getCard(1);
    ASSERT_NE(drawn, nullptr) << "back in the hand";
    // The slot's resting place is asked from the hand instead of being remembered from before, so
    // the check holds even if the hand lays out its cards anew.
    const auto place = hand->slotPlace(1);
    EXPECT_NE(drawn->x, place.x) << "flying from the pile";
    advance(340);
    EXPECT_NEAR(drawn->x, place.x, 1e-6);
    EXPECT_NEAR(drawn->y, place.y, 1e-6);
    advance(1000);
    EXPECT_EQ(modelChanged, 1);
}

// The attack has two separate ends. The callback comes at about 400 ms, between the checks at 390
// and 410, while the attacking flag stays set until the card has returned, which must have
// happened by 810 ms.
TEST_F(SideTest, AnAttackCallsBackAtTheImpactAndClearsIsAttackingWhenBack) {
    build();
    auto card = battlefield->getAreaSelf()->cardView(1);
    ASSERT_TRUE(card);
    const double x0 = card->x, y0 = card->y;
    int impacts = 0;
    own->animateAttack(1, 0, [&] { ++impacts; });
    // The flag is checked before the clock moves: it has to be set by the call itself, not by the
    // first frame.
    EXPECT_TRUE(card->isAttacking());
    advance(390);
    EXPECT_EQ(impacts, 0);
    advance(20);
    EXPECT_EQ(impacts, 1);
    EXPECT_TRUE(card->isAttacking());
    advance(400);
    EXPECT_FALSE(card->isAttacking());
    EXPECT_DOUBLE_EQ(card->x, x0);
    EXPECT_DOUBLE_EQ(card->y, y0);
    EXPECT_EQ(impacts, 1);
}

// Both draws start at the same clock time, so the list also proves the order: the own one arrives
// at 300 ms, the opponent's completes at 300 + 500 = 800 ms.
TEST_F(SideTest, DrawsCallBackOnArrivalOwnAndHalfASecondLaterForTheOpponent) {
    build();
    std::vector<std::pair<std::string, double>> done;
    own->animateDraw(1, [&] { done.emplace_back("own", now()); });
    enemy->animateDraw(1, [&] { done.emplace_back("enemy", now()); });
    // Reading the time after the two calls is as good as before them, since the manual clock
    // stands still until the next advance.
    const double t0 = now();
    advance(1000);
    ASSERT_EQ(done.size(), 2u);
    EXPECT_EQ(done[0].first, "own");
    EXPECT_NEAR(done[0].second - t0, 300, 20);
    EXPECT_EQ(done[1].first, "enemy");
    EXPECT_NEAR(done[1].second - t0, 800, 20);
}

// Whoever waits for the positioning would hang if an empty field swallowed the completion. The
// call therefore completes in both cases, and the empty field additionally leaves a report.
TEST_F(SideTest, TheOpponentsPositioningCompletesAlsoWithoutACard) {
    build();
    struct Case {
        const char* label;
        int field;
        bool reported;
    };
    // The opponent holds a card on field 2 only.
    const Case cases[] = {{"a card on the field", 2, false}, {"an empty field", 3, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The reports outlive one pass of the loop, so they are emptied first and each case judges
        // only its own.
        reports.clear();
        int calls = 0;
        // The play and the positioning share one counter: the play adds the first call
        // immediately, and the positioning adds the second once its animation is over.
        enemy->animatePlayCard(1, c.field, [&] { ++calls; });
        EXPECT_EQ(calls, 1) << "the opponent's play calls back at once";
        enemy->animatePositionCard(c.field, [&] { ++calls; });
        advance(3000);
        EXPECT_EQ(calls, 2);
        EXPECT_EQ(!reports.empty(), c.reported);
    }
}

// The parts of a compact card's front that a play fades: the card background and the mana badge.
std::vector<platform::DisplayObjectPtr> faceBackground(const platform::DisplayObjectPtr& card) {
    auto compact = std::dynamic_pointer_cast<game::view::element::card::Compact>(card);
    auto front = compact ? compact->compactFront() : nullptr;
    // An object that is not a compact card, or one without a front, gives an empty list. The
    // caller checks for two entries first and then for null entries, so it stops before it reads
    // an alpha.
    if (!front) return {};
    return {front->background, front->badge("mana")};
}

// The samples at 190, 250 and 350 ms after the start catch the face before, during and after the
// fade. In the refused pass, a last sample 500 ms after the refusal finds it whole again.
TEST_F(SideTest, AnOwnPlayFadesTheCardBackgroundAndManaBadgeAfterItsGrowthAndARefusalShowsThemAgain) {
    build();
    for (const bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "refused in flight" : "landing");
        // Each pass has its own slot and field, because the landing pass ends at 350 ms with its
        // card still in the air when the next pass begins.
        const int slot = refused ? 2 : 1;
        auto card = own->getHand()->getCard(slot);
        const auto parts = faceBackground(card);
        ASSERT_EQ(parts.size(), 2u);
        for (const auto& p : parts) ASSERT_TRUE(p);
        own->animatePlayCard(slot, refused ? 5 : 3, nullptr);
        advance(190);
        for (const auto& p : parts) EXPECT_DOUBLE_EQ(p->alpha, 1) << "whole while it grows";
        // The clock runs in frames of a 30th of a second: the fade begins with the frame after the growth.
        advance(60);
        for (const auto& p : parts) {
            EXPECT_GT(p->alpha, 0) << "fading over 100 ms";
            EXPECT_LT(p->alpha, 1);
        }
        advance(100);
        for (const auto& p : parts) EXPECT_DOUBLE_EQ(p->alpha, 0);
        if (!refused) continue;
        own->revertPlayCard(slot, 5, nullptr);
        advance(500);
        for (const auto& p : parts) EXPECT_DOUBLE_EQ(p->alpha, 1) << "back in the hand with its whole face";
    }
}

TEST_F(SideTest, TheOpponentsCardFliesFaceDownAtOnePointThreeTurnsFaceUpAndLandsOnItsField) {
    build();
    // The opponent holds a card on field 2; its play starts from hand slot 1.
    auto handCard = enemy->getHand()->getCard(1);
    auto fieldCard = battlefield->getAreaEnemy()->cardView(2);
    ASSERT_TRUE(handCard && fieldCard);
    // The start and the goal are measured before the play, which hides the field card and sends a
    // copy on its way. The copy is then compared with these two places.
    const auto from = handCard->localToContent(0, 0);
    const auto fieldAt = fieldCard->localToContent(0, 0);
    const double fieldW = fieldCard->contentWidth(), fieldH = fieldCard->contentHeight();
    int calls = 0;
    enemy->animatePlayCard(1, 2, [&] { ++calls; });
    enemy->animatePositionCard(2, [&] { ++calls; });
    EXPECT_EQ(calls, 1);
    // Keeping a pointer to the copy lets the test ask later whether it was removed, when the side
    // itself has already let go of it.
    auto copy = enemy->flyingCard();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->side, "back");
    EXPECT_DOUBLE_EQ(fieldCard->alpha, 0) << "the field card waits hidden";
    EXPECT_NEAR(copy->localToContent(0, 0).x, from.x, 1);
    EXPECT_NEAR(copy->localToContent(0, 0).y, from.y, 1);
    EXPECT_DOUBLE_EQ(copy->rotation, handCard->rotation);
    // The stages are sampled just after each should be over: 605 ms for the growth and the way to
    // the field, 925 ms for the turn and 1345 ms for the landing.
    advance(200 + 400 + 5);
    // Grown to 1.3 over the field card's middle, upright.
    EXPECT_NEAR(copy->xScale, copy->defaultScale * 1.3, 1e-6);
    EXPECT_DOUBLE_EQ(copy->rotation, 0);
    const auto b = copy->contentBounds();
    EXPECT_NEAR((b.xMin + b.xMax) / 2, fieldAt.x + fieldW / 2, 12);
    EXPECT_NEAR((b.yMin + b.yMax) / 2, fieldAt.y + fieldH / 2, 12);
    advance(320);
    EXPECT_EQ(copy->side, "front") << "turned face up";
    EXPECT_EQ(calls, 1);
    advance(420);
    EXPECT_TRUE(copy->isRemoved()) << "landed";
    EXPECT_FALSE(enemy->flyingCard());
    EXPECT_DOUBLE_EQ(fieldCard->alpha, 1);
    // Landing and completion are different moments. The field card is visible again as soon as the
    // copy is gone, but the second call comes only when the effect that follows has ended.
    advance(3000);
    EXPECT_EQ(calls, 2) << "after the drop effect";
}

TEST_F(SideTest, AnEmoteBubblePopsOnTheInterfaceLayerByItsAvatarAndIsGoneAfter1800ms) {
    build();
    for (const bool ownSide : {true, false}) {
        SCOPED_TRACE(ownSide ? "own" : "opponent");
        // The cast gives both branches of the conditional a common pointer type, so one loop body
        // can serve the two sides.
        std::shared_ptr<side::Character> s = ownSide ? std::static_pointer_cast<side::Character>(own) : enemy;
        s->showBubble("Well played");
        // Finding exactly one child also relies on the pass before: its bubble must have left the
        // layer, which the last check of the loop body confirms.
        ASSERT_EQ(interface->numChildren(), 1);
        auto bubble = std::dynamic_pointer_cast<game::view::element::Bubble>(interface->child(1));
        ASSERT_TRUE(bubble);
        EXPECT_EQ(bubble->getText()->text, "Well played");
        EXPECT_EQ(bubble->getDirection(), ownSide ? "bottom" : "top");
        EXPECT_LT(bubble->xScale, 0.05) << "pops from nothing";
        advance(410);
        EXPECT_DOUBLE_EQ(bubble->xScale, 1);
        const auto b = bubble->contentBounds();
        // The bubble overlaps its own avatar by 10 points. For the opponent the pointer is part of
        // the bounds: with an avatar ending at 130, the bounds begin at 110 and the frame at 110 +
        // 30 = 140.
        const double avatarTop = s->getAvatar()->localToContent(0, 0).y, avatarBottom = avatarTop + s->getAvatar()->contentHeight();
        if (ownSide) {
            EXPECT_NEAR(b.yMax, avatarTop + 10, 2) << "above the own avatar, its pointer on it";
        } else {
            // The pointer stands 30 points above the bubble's frame.
            EXPECT_NEAR(b.yMin + 30, avatarBottom + 10, 2) << "below the opponent's";
        }
        EXPECT_NEAR(b.xMin, s->getAvatar()->localToContent(0, 0).x + 30, 2);
        // The checks fall at 1390 ms, still fully opaque, at 1690 ms, fading but present, and at
        // 1810 ms, removed.
        advance(980);
        EXPECT_DOUBLE_EQ(bubble->alpha, 1) << "stays a second";
        advance(300);
        EXPECT_LT(bubble->alpha, 1) << "fading";
        EXPECT_FALSE(bubble->isRemoved());
        advance(120);
        EXPECT_TRUE(bubble->isRemoved());
        EXPECT_EQ(interface->numChildren(), 0);
    }
}

// Here removal means silence: callbacks may refer to things that go away together with the side.
// One second would cover both the landing and the impact at about 400 ms each. The end-turn button
// does the opposite with its pending shots.
TEST_F(SideTest, RemovingASideDropsItsFlightsCompletions) {
    build();
    int calls = 0;
    own->animatePlayCard(1, 3, [&] { ++calls; });
    own->animateAttack(1, 0, [&] { ++calls; });
    own->removeSelf();
    advance(1000);
    EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace combatviewtest

