// The hands and draw piles on the manual clock: dragging a hand card (its samples applied 60 ms
// late, the tilt, the dragging layer, the drop and the return), the deal-in and the pile.
#include <gtest/gtest.h>

#include <cmath>

#include "CombatSidesFixture.h"
#include "core/widget/Text.h"
#include "game/view/component/combat/hand/Enemy.h"
#include "game/view/component/combat/hand/Self.h"
#include "game/view/component/combat/hand/card/SelfCompact.h"
#include "game/view/element/card/compact/Back.h"
#include "gameconfig.h"

namespace combatviewtest {
namespace {

using game::view::component::combat::hand::card::SelfCompact;

// Drives the combat hands through injected touches and clock steps, then reads the result from the
// views and from a controller that records the plays. SetUp builds both sides, and the tests fetch
// the hand anew through hand(), so that they also work after a rebuild. press() starts a drag and
// drag() carries it on to a drop. Time moves by advance(), so the milliseconds spent inside these
// helpers count towards the times a test checks afterwards. The tilt switch is a global setting,
// hence it is saved and put back around each test. The tilt formula is checked apart from the
// rest, without touches.
class HandTest : public SideTest {
protected:
    void SetUp() override {
        SideTest::SetUp();
        build();
        tiltWas = gameconfig().cardTilt;
    }
    void TearDown() override {
        gameconfig().cardTilt = tiltWas;
        SideTest::TearDown();
    }
    std::shared_ptr<side::hand::Self> hand() { return std::dynamic_pointer_cast<side::hand::Self>(own->getHand()); }
    std::shared_ptr<SelfCompact> card(int slot) { return hand()->getSelfCard(slot); }
    // The result is in content coordinates, the same that touches use, so it holds whether the
    // card hangs in the hand or in the dragging layer.
    platform::Point centreOf(const std::shared_ptr<SelfCompact>& c) { return c->localToContent(c->getWidth() / 2, c->getHeight() / 2); }
    // Presses the card of a slot and moves past the dead zone, so that its drag starts.
    platform::Point press(int slot) {
        // Taken before the touch begins, because the card itself moves once the drag has started.
        const auto c = centreOf(card(slot));
        input().injectTouch("began", c.x, c.y);
        advance(10);
        input().injectTouch("moved", c.x, c.y - 20);
        advance(40);
        // The finger's last position, not the card's: drag() interpolates its further moves from
        // here.
        return {c.x, c.y - 20};
    }
    // Drags the card of a slot to the content point with moves 20 points and 40 ms apart, and drops it.
    void drag(int slot, double toX, double toY) {
        const auto from = press(slot);
        // The division truncates, so a move is 20 points or a little longer: 110 points give 5
        // moves of 22. The lower bound of 1 keeps one move for a target nearer than 20 points and
        // avoids a division by zero below.
        const int steps = std::max(1, static_cast<int>(std::hypot(toX - from.x, toY - from.y) / 20));
        for (int i = 1; i <= steps; ++i) {
            input().injectTouch("moved", from.x + (toX - from.x) * i / steps, from.y + (toY - from.y) * i / steps);
            advance(40);
        }
        input().injectTouch("ended", toX, toY);
        // These 10 ms already belong to the return or the flight, so the tests count them: a later
        // advance(280) ends 290 ms after the drop.
        advance(10);
    }
    // Kept in the fixture so that TearDown restores the switch even when an ASSERT ends a test
    // early.
    bool tiltWas = true;
};

TEST_F(HandTest, ADropOnAnOwnFieldPlaysIt_ElsewhereTheCardReturnsToItsPlaceIn300ms) {
    auto area = battlefield->getAreaSelf();
    const auto centre3 = area->getField(3)->getGlobalCenterCoords();
    auto played = card(2);
    drag(2, centre3.x, centre3.y);
    EXPECT_EQ(controller.plays, (std::vector<std::pair<int, int>>{{2, 3}}));
    EXPECT_EQ(played->parent(), dragging) << "a played card stays in the dragging layer for its flight";
    EXPECT_TRUE(played->isPlayed());

    struct Case {
        const char* label;
        double x, y;
        bool endsAtDrop;  // past the edge the drag ends where the finger leaves the screen
    };
    const auto f1 = area->getField(1)->getGlobalCenterCoords(), f2 = area->getField(2)->getGlobalCenterCoords();
    const auto hero = own->getAvatar()->getGlobalCenterCoords();
    // The cases share the card of slot 1, so each one relies on the one before having brought it
    // back. Slot 2 is no longer available, as its card was played above.
    const Case misses[] = {{"the gap between two fields", (f1.x + f2.x) / 2, f1.y, true},
                           {"the own hero", hero.x, hero.y, true},
                           {"past the screen's edge", -40, 300, false}};
    for (const auto& c : misses) {
        SCOPED_TRACE(c.label);
        controller.plays.clear();
        auto back = card(1);
        // Read before the drag, as the exact place and rotation the card must have again
        // afterwards.
        const auto place = hand()->slotPlace(1);
        drag(1, c.x, c.y);
        EXPECT_TRUE(controller.plays.empty()) << "nothing is played";
        EXPECT_TRUE(back->isReturning());
        // With the 10 ms inside drag() this is 290 ms after the drop, just short of the 300 ms
        // return; the 30 ms further down bring it to 320 ms, which leaves room for the frame that
        // ends the tween.
        advance(280);
        if (c.endsAtDrop) {
            EXPECT_TRUE(back->isReturning()) << "still on its way back";
        }
        advance(30);
        EXPECT_FALSE(back->isReturning());
        EXPECT_EQ(back->parent(), hand()) << "back in its hand";
        EXPECT_DOUBLE_EQ(back->x, place.x);
        EXPECT_DOUBLE_EQ(back->y, place.y);
        EXPECT_DOUBLE_EQ(back->rotation, place.rotation);
    }
}

TEST_F(HandTest, APlayTheControllerRefusesReturnsTheCard) {
    // The controller still records the play and only answers no, so the list of plays is filled
    // although the card goes back.
    controller.playAnswer = false;
    const auto centre4 = battlefield->getAreaSelf()->getField(4)->getGlobalCenterCoords();
    auto c = card(3);
    drag(3, centre4.x, centre4.y);
    EXPECT_EQ(controller.plays, (std::vector<std::pair<int, int>>{{3, 4}}));
    EXPECT_TRUE(c->isReturning());
    advance(310);
    EXPECT_EQ(c->parent(), hand());
}

TEST_F(HandTest, ACardThatCannotBePlayedDoesNotMove) {
    struct Case {
        const char* label;
        bool dragCards, playable;
    };
    const Case cases[] = {{"card drag switched off", false, true}, {"the card cannot be played", true, false}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.label);
        // Both switches are set in each pass, so that each case has exactly one reason to refuse
        // the drag and nothing carries over from the case before.
        controller.dragCards = k.dragCards;
        controller.playable = k.playable;
        auto c = card(1);
        const double x0 = c->x;
        const auto centre = battlefield->getAreaSelf()->getField(2)->getGlobalCenterCoords();
        drag(1, centre.x, centre.y);
        EXPECT_FALSE(c->isDragging);
        EXPECT_EQ(c->parent(), hand());
        // Exact equality is meant: the card must not have been picked up at all, rather than have
        // been moved and put back.
        EXPECT_DOUBLE_EQ(c->x, x0);
        EXPECT_TRUE(controller.plays.empty());
    }
}

TEST_F(HandTest, SamplesAreTakenOncePerFrameIntervalAndAppliedSixtyMillisecondsLate) {
    struct Case {
        const char* label;
        bool tilt;
    };
    for (const Case k : {Case{"tilt on", true}, Case{"tilt off", false}}) {
        SCOPED_TRACE(k.label);
        // Set before the press, so the whole drag runs under one setting.
        gameconfig().cardTilt = k.tilt;
        auto c = card(2);
        const auto from = press(2);
        ASSERT_TRUE(c->isDragging);
        EXPECT_EQ(c->parent(), dragging) << "a dragged card lives in the dragging layer";
        advance(300);  // the pick-up ends, earlier samples are applied
        // The card is enlarged while it is held and centred on the sample, so its expected corner
        // is the sample less half of the enlarged size, not half of the plain one.
        const double w = c->getWidth() * SelfCompact::PICK_UP_SCALE, h = c->getHeight() * SelfCompact::PICK_UP_SCALE;
        // A move far to the left, and one at once that is not sampled.
        const double tx = from.x - 300, ty = from.y - 100;
        input().injectTouch("moved", tx, ty);
        input().injectTouch("moved", tx - 50, ty);
        advance(10);
        // Only 10 ms after the first move, so this position is not sampled either. If it were, the
        // card would end 50 points further left than the checks below expect.
        input().injectTouch("moved", tx - 50, ty);
        if (k.tilt) {
            EXPECT_NE(c->x, tx - w / 2) << "the sample waits";
            advance(40);
            EXPECT_NE(c->x, tx - w / 2) << "50 ms after the sample";
            // This makes 100 ms since the sample. The 60 ms delay plus the wait for the next
            // frame, about 33 ms at 30 frames a second, is over by then.
            advance(50);
            EXPECT_DOUBLE_EQ(c->x, tx - w / 2) << "applied on the first frame 60 ms after it was taken";
            EXPECT_DOUBLE_EQ(c->y, ty - h / 2);
        } else {
            EXPECT_DOUBLE_EQ(c->x, tx - w / 2) << "followed at once";
            EXPECT_DOUBLE_EQ(c->y, ty - h / 2);
            // Brings this branch to the same 100 ms after the sample, so that the steps below
            // start alike with tilt on and off.
            advance(90);
        }
        EXPECT_DOUBLE_EQ(c->verticalTilt, 0);
        EXPECT_DOUBLE_EQ(c->horizontalTilt, 0) << "the card sits on the sample: nothing to tilt towards";
        // Moves to the left and up 33+ ms apart: the card trails and tilts left and up, unless tilt
        // is off.
        double x = tx - 50;
        // The largest values seen are kept instead of the last ones, since the tilt changes from
        // frame to frame while the card catches up. Left is negative for the horizontal tilt, so
        // its sign is turned round; up is positive.
        double maxTilt = 0, maxUp = 0;
        for (int i = 1; i <= 8; ++i) {
            x -= 40;
            input().injectTouch("moved", x, ty - 30 * i);
            advance(35);
            maxTilt = std::max(maxTilt, -c->horizontalTilt);
            maxUp = std::max(maxUp, c->verticalTilt);
        }
        if (k.tilt) {
            EXPECT_GT(maxTilt, 0) << "tilted left, towards the finger";
            EXPECT_GT(maxUp, 0) << "and up";
            EXPECT_NE(c->front->distortable()->path, platform::QuadPath{}) << "the front is distorted";
        } else {
            EXPECT_DOUBLE_EQ(maxTilt, 0);
            EXPECT_DOUBLE_EQ(maxUp, 0);
            EXPECT_EQ(c->front->distortable()->path, platform::QuadPath{});
        }
        // Dropped back over the hand, where no field takes it.
        input().injectTouch("ended", from.x, from.y);
        advance(10);
        EXPECT_DOUBLE_EQ(c->horizontalTilt, 0) << "a drop resets the tilt";
        EXPECT_EQ(c->front->distortable()->path, platform::QuadPath{});
        // Longer than the 300 ms return, so that the next pass finds the card in its slot again.
        advance(400);
        EXPECT_EQ(c->parent(), hand());
    }
}

TEST(HandTilt, StepsTowardsTheSampleAndBackToRest) {
    using T = SelfCompact::Tilt;
    using S = SelfCompact::Sample;
    struct Case {
        const char* label;
        T before;
        std::optional<S> sample;
        // Handed to stepTilt as it is. While it is false there is no speed, and a tilt of 0 stays
        // 0 even with a sample 300 points away.
        bool reached;
        T after;
    };
    // The card sits at (100, 100); speed = distance / 30, a step is speed x 0.05.
    const Case cases[] = {
        {"right and up 300 points", {0, 0}, S{400, 100 - 400, 0}, true, {0.05 * 500 / 30, 0.05 * 500 / 30}},
        {"not yet reached: no speed", {0, 0}, S{400, 100, 0}, false, {0, 0}},
        {"within the flicker margin: back to rest", {0.5, -0.35}, S{108, 92, 0}, true, {0.4, -0.25}},
        {"no sample: back to rest, stopping at 0", {0.05, -0.3}, std::nullopt, true, {0, -0.2}},
        {"a step across 0 stops at 0", {-0.2, 0}, S{400, 100, 0}, true, {0, 0}},
        {"above 1 it rises no further", {1.2, 0}, S{400, 100, 0}, true, {1.2, 0}},
        {"left and down", {0, 0}, S{-200, 400, 0}, true, {-0.05 * std::hypot(300, 300) / 30, -0.05 * std::hypot(300, 300) / 30}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // For a sample at (400, -300) the offsets are 300 and -400, the distance is 500 and both
        // axes step by 500 / 30 x 0.05, about 0.83: the distance sets the size and the offsets
        // only the sign. Going back to rest takes 0.1 per step, so 0.5 becomes 0.4 and 0.05 stops
        // at 0. From -0.2, a step of 0.5 would end at 0.3 and is held at 0 instead.
        const T t = SelfCompact::stepTilt(c.before, c.sample, 100, 100, c.reached);
        EXPECT_NEAR(t.horizontal, c.after.horizontal, 1e-9);
        EXPECT_NEAR(t.vertical, c.after.vertical, 1e-9);
    }
}

TEST_F(HandTest, ARefusedPlayInFlightGoesBackToItsDragStartAndARefusedLandedOneIsDrawnAgain) {
    // The combat controller's part: the play starts the side's flight.
    const auto centre5 = battlefield->getAreaSelf()->getField(5)->getGlobalCenterCoords();
    auto c = card(1);
    const auto place = hand()->slotPlace(1);
    int landed = 0;
    drag(1, centre5.x, centre5.y);
    ASSERT_EQ(controller.plays.size(), 1u);
    // The recording controller starts no flight by itself, so the test does. The callback counts
    // landings and must stay silent once the play is reverted.
    own->animatePlayCard(1, 5, [&] { ++landed; });
    advance(100);
    own->revertPlayCard(1, 5, nullptr);
    // Enough for a 300 ms way back, counted from the revert and not from the drop.
    advance(310);
    EXPECT_EQ(landed, 0) << "a refused play never calls back";
    EXPECT_EQ(c->parent(), hand());
    EXPECT_DOUBLE_EQ(c->x, place.x);
    EXPECT_DOUBLE_EQ(c->y, place.y);
}

TEST_F(HandTest, TheDealInCallsBackOnceWhenTheFirstDealtCardLands) {
    struct Case {
        const char* label;
        std::vector<int> emptied;
        bool skip;
        // Milliseconds from the call to the callback; none means that the callback must not run at
        // all.
        std::optional<double> callbackAt;
    };
    const Case cases[] = {{"a full hand: when slot 1 lands", {}, false, 500.0},
                          {"slot 1 empty: when slot 2 lands", {1}, false, 700.0},
                          {"an empty hand: at once", {1, 2, 3}, false, 0.0},
                          {"skipped: no callback", {}, true, std::nullopt}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.label);
        // Each case needs a full hand and untouched views, so engine and sides are made anew and
        // the hand is fetched only afterwards.
        restart(1365);
        build();
        auto self = std::dynamic_pointer_cast<game::model::combat::character::Self>(combat->character(1));
        for (int slot : k.emptied) self->hand.removeByIndex(slot);
        auto h = hand();
        // Hidden beforehand, so that the check after the call proves that animateFillHand shows
        // the hand in the same call, even when it is skipped or empty.
        h->alpha = 0;
        std::vector<double> calls;
        const double t0 = now();
        h->animateFillHand([&] { calls.push_back(now() - t0); }, k.skip);
        EXPECT_DOUBLE_EQ(h->alpha, 1);
        advance(490);
        // Only the case with slot 1 empty gets here: it must not call back at about 500 ms, when
        // the missing card would have landed.
        if (!k.skip && !k.emptied.empty() && k.emptied.size() < 3) {
            EXPECT_TRUE(calls.empty());
        }
        advance(1500);
        if (!k.callbackAt) {
            EXPECT_TRUE(calls.empty());
            continue;
        }
        ASSERT_EQ(calls.size(), 1u) << "exactly once";
        // Tweens end on the frame at or after their time.
        EXPECT_GE(calls[0], *k.callbackAt - 1);
        // Allows one frame of delay at 30 frames a second plus 1 ms for rounding: 500 may become
        // up to about 534, still far from the 700 of the second slot.
        EXPECT_LE(calls[0], *k.callbackAt + 1000.0 / 30 + 1);
        for (const auto& [slot, view] : h->cards) {
            const auto place = h->slotPlace(slot);
            EXPECT_TRUE(view->isVisible);
            EXPECT_NEAR(view->x, place.x, 1e-9);
            EXPECT_NEAR(view->y, place.y, 1e-9);
            EXPECT_NEAR(view->xScale, 1, 1e-9);
        }
    }
}

TEST_F(HandTest, TheSecondAndThirdCardStillFlyWhenTheCallbackRuns) {
    auto h = hand();
    ASSERT_TRUE(h->getCard(3));
    bool called = false;
    // Starts as true, so the final check passes only if the callback really ran and found the card
    // away from its place.
    bool thirdInPlace = true;
    h->animateFillHand(
        [&] {
            called = true;
            const auto place = h->slotPlace(3);
            thirdInPlace = h->getCard(3)->x == place.x && h->getCard(3)->y == place.y;
        },
        false);
    // Past the landing of slot 1 at 500 ms and before that of slot 2 at 700 ms.
    advance(600);
    EXPECT_TRUE(called);
    EXPECT_FALSE(thirdInPlace);
}

TEST_F(HandTest, TheOpponentsHandShowsABackForAnUnknownCardInSlotOrder) {
    auto enemyModel = std::dynamic_pointer_cast<game::model::combat::character::Enemy>(combat->character(2));
    auto h = enemy->getHand();
    for (int slot = 1; slot <= 3; ++slot) enemyModel->hand.removeByIndex(slot);
    EXPECT_TRUE(h->cards.empty());
    // Drawn in the order 3, 1, 2, so stacking by arrival would put slot 3 at the bottom. The card
    // of slot 1 comes with a record and must show its back like the others.
    enemyModel->drawCard(3, true);
    enemyModel->drawCard(1, cardRecord(5, "fire"));
    enemyModel->drawCard(2, true);
    ASSERT_EQ(h->cards.size(), 3u);
    for (int slot = 1; slot <= 3; ++slot) {
        SCOPED_TRACE(slot);
        auto back = std::dynamic_pointer_cast<game::view::element::card::compact::Back>(h->getCard(slot));
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(h->indexOf(back.get()), slot) << "slot 3 lies over 2 over 1";
    }
}

TEST_F(HandTest, SpellTargetFramesOffLeaveTheCardsAsThePlayableLookSetsThem) {
    controller.playable = false;
    auto h = hand();
    // The frames appear although no card is playable, so the spell look does not depend on the
    // playable state.
    h->highlightSpellTargets(true);
    for (const auto& [slot, view] : h->cards) EXPECT_NE(std::dynamic_pointer_cast<SelfCompact>(view)->getSpellHighlight(), nullptr);
    h->highlightSpellTargets(false);
    for (const auto& [slot, view] : h->cards) {
        auto c = std::dynamic_pointer_cast<SelfCompact>(view);
        EXPECT_EQ(c->getSpellHighlight(), nullptr);
        EXPECT_EQ(c->getHighlight(), nullptr) << "not playable: no highlight";
    }
    controller.playable = true;
    // Switching the frames off a second time is not idle: it reads the playable state again and
    // gives the cards their normal highlight.
    h->highlightSpellTargets(false);
    for (const auto& [slot, view] : h->cards) EXPECT_NE(std::dynamic_pointer_cast<SelfCompact>(view)->getHighlight(), nullptr);
}

TEST_F(HandTest, ThePileShowsUpToTenBacksAndItsCountAndFollowsTheModel) {
    auto model = combat->character(1);
    auto pile = own->getStack();
    struct Case {
        double size;
        std::size_t backs;
        const char* text;
    };
    // The order matters, since the fill further down needs the ten backs that the last case leaves
    // behind.
    const Case cases[] = {{0, 0, "0"}, {4, 4, "4"}, {10, 10, "10"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        model->stackSize.set(c.size);
        advance(20);  // the model's notice
        EXPECT_EQ(pile->backs().size(), c.backs) << "rebuilt at once";
        ASSERT_NE(pile->count(), nullptr);
        EXPECT_EQ(pile->count()->text, c.text);
        for (std::size_t i = 0; i < pile->backs().size(); ++i) {
            const double r = pile->backs()[i]->rotation;
            // Backs lie at a random-looking slant, so only the rule is checked: whole degrees from
            // -5 to 5.
            EXPECT_TRUE(r >= -5 && r <= 5 && r == std::floor(r)) << r;
        }
    }
    // The fill: back 10 starts after 1100 ms and falls for 400 ms.
    double calledAt = -1;
    const double t0 = now();
    pile->animateFillStack([&] { calledAt = now() - t0; }, false);
    // 10 ms short of 1100 + 400; the next 20 ms cross that moment, which pins the callback between
    // 1499 and 1510.
    advance(1490);
    EXPECT_LT(calledAt, 0);
    advance(20);
    EXPECT_GE(calledAt, 1500 - 1);
    EXPECT_LE(calledAt, 1510);
    // The backs are shifted sideways by half a point each, so the tenth rests at 5.
    EXPECT_DOUBLE_EQ(pile->backs().back()->x, 0.5 * 10);
    int skipped = 0;
    pile->animateFillStack([&] { ++skipped; }, true);
    EXPECT_EQ(skipped, 1) << "skipped: at once";
}

}  // namespace
}  // namespace combatviewtest
