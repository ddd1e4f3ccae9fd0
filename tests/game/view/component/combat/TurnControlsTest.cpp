// The turn controls on the manual clock: the end-turn button's states, taps and turn-damage shots,
// the turn timer, the round countdown, the turn banner and the emote menu.
#include <gtest/gtest.h>

#include <cmath>

#include "CombatViewFixture.h"
#include "game/view/component/combat/Battlefield.h"
#include "game/view/component/combat/EndTurn.h"
#include "game/view/component/combat/TurnCountdown.h"
#include "game/view/component/combat/TurnInfo.h"
#include "game/view/component/combat/emote/Menu.h"

namespace combatviewtest {
namespace {

using game::view::component::combat::EndTurn;

// Fixture around a single combat model. The helpers rewrite the player's hand and spells through
// the model, as the game would, and the button is expected to follow by watching it instead of
// being told.
class TurnControlsTest : public CombatViewTest {
protected:
    std::shared_ptr<EndTurn> button() {
        auto b = EndTurn::create(*combat, combat->self);
        b->x = 800;
        b->y = 270;
        stage()->insert(b);
        // The new button plays a transition into its first state. The wait lets it finish, so that
        // completions and sounds in the tests belong to later changes.
        advance(2000);
        return b;
    }
    // Fills the hand from slot 1 with one card per cost. Only slots 1 to 3 are emptied beforehand,
    // so callers pass at most three costs; a fourth card would stay behind for the next call.
    void setHand(std::vector<double> costs) {
        auto& hand = combat->self->hand;
        for (int i = 1; i <= 3; ++i) hand.removeByIndex(i);
        int slot = 0;
        for (double cost : costs) {
            ++slot;
            hand.insert(std::make_shared<game::model::card::combat::OnHand>(cardRecord(30 + slot, "fire", {{"mana", cost}})), slot);
        }
    }
    // Spells 1 to 3: cost, locked, cast.
    void setSpells(std::vector<std::tuple<double, bool, bool>> spells) {
        auto& list = combat->self->spells;
        for (int i = 1; i <= 3; ++i) list.removeByIndex(i);
        int slot = 0;
        for (auto [cost, locked, cast] : spells) {
            ++slot;
            auto s = std::make_shared<game::model::combat::Spell>(nlohmann::json{{"spellId", 10 + slot}, {"mana", cost}});
            // Both flags are set before the spell enters the list, so whoever watches the list
            // meets the spell in its final state.
            s->locked.set(locked);
            s->casted.set(cast);
            list.insert(s, slot);
        }
    }
    // Moves the clock to a whole second.
    void advanceToSecond(double second) { advance(second * 1000 - now()); }
};

// A play is possible when the mana covers the cheapest hand card or the cheapest spell that is
// neither locked nor cast. With cards at 4 and 5 and a free spell at 3, 3 mana is enough; once
// that spell is cast the limit rises to 4.
TEST_F(TurnControlsTest, TheStateFollowsTheCheapestPlay) {
    struct Case {
        const char* what;
        double mana;
        std::vector<double> hand;
        std::vector<std::tuple<double, bool, bool>> spells;
        const char* state;
    } cases[] = {
        {"a free spell costing 3", 3, {4, 5}, {{3, false, false}}, "PlayerTurn"},
        {"that spell cast", 0, {4, 5}, {{3, false, true}}, "NoAction"},
        {"nothing on hand, spells cast or locked", 10, {}, {{1, true, false}, {2, false, true}}, "NoAction"},
        {"a card exactly affordable", 4, {4}, {}, "PlayerTurn"},
        {"one mana short", 3, {4}, {{4, false, false}}, "NoAction"},
    };
    auto b = button();
    EXPECT_EQ(b->state(), "EnemyTurn");
    EXPECT_TRUE(audio->plays.empty()) << "the first transition is silent";
    for (const auto& c : cases) {
        // Going back to the enemy's turn first means that the changes to hand, spells and mana
        // must leave the state alone, and that the next call has to work it out afresh.
        b->setEnemyTurn();
        setHand(c.hand);
        setSpells(c.spells);
        combat->self->mana.set(c.mana);
        advance(10);
        EXPECT_EQ(b->state(), "EnemyTurn") << c.what << ": not the player's turn";
        b->setPlayerTurn();
        // The new state is readable straight after the call. The wait that follows is for the
        // transition only, so that the next case starts from an idle button.
        EXPECT_EQ(b->state(), c.state) << c.what;
        advance(2000);
    }
    // During the player's turn a mana change switches between the two without the clickable flag.
    setHand({4});
    setSpells({});
    combat->self->mana.set(4);
    advance(10);
    EXPECT_EQ(b->state(), "PlayerTurn");
    // The clickable flag and the shown state are separate: a player without a possible play must
    // still be able to end the turn, so losing the mana changes the look and the sound but not the
    // flag.
    ASSERT_TRUE(b->isClickable());
    combat->self->mana.set(1);
    advance(10);
    EXPECT_EQ(b->state(), "NoAction");
    EXPECT_TRUE(b->isClickable());
    EXPECT_EQ(audio->plays.back()->name, "K4_Action_Button_Close_02");
    combat->self->mana.set(4);
    advance(10);
    EXPECT_EQ(audio->plays.back()->name, "K4_Action_Button_Open_01");
    // Muted: no state sounds.
    const auto sounds = audio->plays.size();
    // Muting has to silence the sound without holding back the state, hence the comparison of the
    // number of sounds with the one taken before.
    b->mute(true);
    b->setEnemyTurn();
    EXPECT_EQ(b->state(), "EnemyTurn");
    EXPECT_EQ(audio->plays.size(), sounds);
}

// A caller waits for the completion before going on, so it must come in three situations: when the
// call starts a transition, when it joins one already running, and when there is nothing to
// change.
TEST_F(TurnControlsTest, PlayerTurnCompletesWhenTheStateIsAlreadyShown) {
    auto b = button();
    setHand({1});
    combat->self->mana.set(5);
    advance(10);
    int first = 0, again = 0, duringTransition = 0;
    b->setPlayerTurn([&] { ++first; });
    // Started again while its transition plays: both complete when it ends.
    b->setPlayerTurn([&] { ++duringTransition; });
    // Neither callback may run inside its call. The sum catches either one.
    EXPECT_EQ(first + duringTransition, 0);
    advance(2000);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(duringTransition, 1);
    EXPECT_TRUE(b->isClickable());
    // Idle and already showing the state: at once.
    b->setPlayerTurn([&] { ++again; });
    EXPECT_EQ(again, 1);
    int enemy = 0;
    b->setEnemyTurn([&] { ++enemy; });
    advance(2000);
    // This call finds the state already shown and completes immediately, which is why the count is
    // 2 without a further advance.
    b->setEnemyTurn([&] { ++enemy; });
    EXPECT_EQ(enemy, 2);
}

// The guard compares whole seconds and wants a difference of more than 3. After the tap at 100,
// second 103 is refused. After the one at 104, 107.9 counts as 107 and is refused although 3.9 s
// have passed; 108 goes through.
TEST_F(TurnControlsTest, TapsEndTheTurnAtMostOnceInThreeSeconds) {
    auto b = button();
    setHand({1});
    combat->self->mana.set(5);
    struct Tap {
        double second;
        bool accepted;
    } taps[] = {{100, true}, {103, false}, {104, true}, {107.9, false}, {108, true}};
    int expected = 0;
    for (const auto& t : taps) {
        // An accepted tap takes the clickable flag away, so a new player turn is needed before the
        // next one; a refused tap leaves the flag. The 1500 ms spent here fit into the gap before
        // the next listed second.
        if (!b->isClickable()) {
            b->setPlayerTurn();
            advance(1500);
        }
        ASSERT_TRUE(b->isClickable()) << t.second;
        advanceToSecond(t.second);
        // The return value says that the touch was consumed, not that the turn ended. The
        // controller's counter tells the difference.
        EXPECT_TRUE(b->onTap()) << "always handled";
        expected += t.accepted;
        EXPECT_EQ(controller.endTurns, expected) << t.second;
        EXPECT_EQ(b->isClickable(), !t.accepted) << t.second;
    }
    // Not clickable: refused, still handled.
    b->setEnemyTurn();
    advanceToSecond(120);
    EXPECT_TRUE(b->onTap());
    EXPECT_EQ(controller.endTurns, expected);
}

// The hold acts while the finger is still down, between 240 and 260 ms. The lift that follows must
// not be taken for a tap and end the turn a second time.
TEST_F(TurnControlsTest, AHoldOfQuarterASecondEndsTheTurnOnce) {
    auto b = button();
    setHand({1});
    combat->self->mana.set(5);
    advanceToSecond(50);
    b->setPlayerTurn();
    advance(2000);
    ASSERT_TRUE(b->isClickable());
    // The touch point is converted from the button's own coordinates, so the test does not depend
    // on where the button is placed.
    const auto p = b->localToContent(65, 65);
    input().injectTouch("began", p.x, p.y);
    advance(240);
    EXPECT_EQ(controller.endTurns, 0);
    advance(20);
    EXPECT_EQ(controller.endTurns, 1);
    EXPECT_EQ(b->state(), "EnemyTurn");
    input().injectTouch("ended", p.x, p.y);
    advance(100);
    EXPECT_EQ(controller.endTurns, 1) << "the lift after a hold changes nothing";
}

// Two shots overlap, and each keeps its own 900 ms: the first starts at 0 and hits at 900, the
// second starts at 100 and hits at 1000. The exact comparison works because the clock is advanced
// by hand.
TEST_F(TurnControlsTest, EveryTurnDamageShotCallsBackOnce) {
    auto b = button();
    auto target = platform::Group::create();
    stage()->insert(target);
    std::vector<double> hits;
    const double start = now();
    // characterNr 2 is the local player here, 1 the opponent.
    b->animateTurnDamage(2, target, [&] { hits.push_back(now() - start); });
    advance(100);
    b->animateTurnDamage(1, target, [&] { hits.push_back(now() - start); });
    advance(790);
    EXPECT_TRUE(hits.empty());
    advance(10);
    EXPECT_EQ(hits, (std::vector<double>{900}));
    advance(100);
    EXPECT_EQ(hits, (std::vector<double>{900, 1000}));
    EXPECT_GT(target->numChildren(), 0) << "the damage sprites play on the avatar";
    // At 1800 ms both the shots and the sprites they put on the target must have cleaned up after
    // themselves, leaving the button with the children it had at rest.
    advance(800);
    EXPECT_EQ(b->turnDamageShots(), 0u);
    EXPECT_EQ(target->numChildren(), 0) << "the sprites are gone";
    EXPECT_EQ(b->numChildren(), 2) << "only the touch surface and the state transition remain";

    // Removed while a shot flies: its callback still runs once.
    int pending = 0;
    b->animateTurnDamage(1, target, [&] { ++pending; });
    advance(300);
    // The callback runs during the removal, before the clock moves again, because whoever waits
    // for the damage could not go on otherwise. The long advance afterwards shows that it does not
    // run a second time.
    b->removeSelf();
    EXPECT_EQ(pending, 1);
    advance(2000);
    EXPECT_EQ(pending, 1);
}

// The animation begins at half of the way with 30 seconds left. The spark goes from 426 to 832, so
// after 15 seconds it stands in the middle, at 426 + 406 / 2 = 629.
TEST_F(TurnControlsTest, TheRiftSparkTravelsToTheEndInTheTimeLeft) {
    auto b = game::view::component::combat::Battlefield::create(*combat);
    stage()->insert(b);
    auto rift = b->rift;
    const double riftX = rift->localToContent(0, 0).x;
    rift->startAnimation(0.5, 30);
    auto spark = rift->spark();
    ASSERT_TRUE(spark);
    // The spark is a child of the battlefield, not of the rift. Its place is therefore measured
    // from the rift's content position, and stopping the animation has to remove it explicitly.
    EXPECT_EQ(spark->parent(), b);
    const double half = spark->contentWidth() / 2;
    // The value read is the spark's left edge, so half its width and 4 more points are taken off
    // the position along the rift.
    EXPECT_NEAR(rift->sparkLeft(), riftX + 426 - half - 4, 1e-6);
    EXPECT_DOUBLE_EQ(rift->container()->width(), 426);
    advance(15000);
    EXPECT_NEAR(rift->sparkLeft(), riftX + 629 - half - 4, 1);
    advance(15000);
    EXPECT_NEAR(rift->sparkLeft(), riftX + 832 - half - 4, 1e-6);
    EXPECT_DOUBLE_EQ(spark->alpha, 0);
    EXPECT_DOUBLE_EQ(rift->container()->width(), 872);
    rift->stopAnimation();
    // The pointer taken at the start keeps the spark alive for this check. The rift itself must
    // have forgotten it and gone back to its narrow container.
    EXPECT_TRUE(spark->isRemoved());
    EXPECT_FALSE(rift->spark());
    EXPECT_DOUBLE_EQ(rift->container()->width(), 20);
}

// The number of dark segments is the round minus one, with a limit of 20: round 9 gives 8, and
// rounds 22 and 25 both give 20.
TEST_F(TurnControlsTest, TheRoundCountdownDarkensOneSegmentPerRound) {
    struct Step {
        double round;
        int dark;
    };
    const std::vector<std::vector<Step>> runs = {
        {{1, 0}, {2, 1}},
        {{7, 6}, {9, 8}},
        // A combat rejoined past the last segment shows them all dark.
        {{22, 20}, {23, 20}},
        {{20, 19}, {25, 20}},
    };
    for (const auto& run : runs) {
        // The round is set before the countdown is created, so the first step of each run tests
        // the initial picture and the second tests the reaction to a change.
        combat->round.set(run.front().round);
        advance(10);
        auto countdown = game::view::component::combat::TurnCountdown::create(combat->round);
        stage()->insert(countdown);
        for (const auto& s : run) {
            combat->round.set(s.round);
            advance(10);
            EXPECT_EQ(countdown->darkSegments(), s.dark) << "round " << s.round;
        }
        countdown->removeSelf();
    }
    // Segment 20 points straight up, the ring centred on (65, 65).
    auto countdown = game::view::component::combat::TurnCountdown::create(combat->round);
    auto segment = countdown->meter()->getSegment(20);
    ASSERT_TRUE(segment);
    // The remainder treats a full turn as no turn, so a segment placed at 360 degrees also counts
    // as pointing up.
    EXPECT_DOUBLE_EQ(std::fmod(segment->rotation, 360), 0);
    EXPECT_DOUBLE_EQ(segment->x, 65);
    EXPECT_DOUBLE_EQ(segment->y, 65);
    countdown->removeSelf();
}

// The banner needs 300 ms to appear, stands until 1200 and is gone at 1500, where its callback
// runs.
TEST_F(TurnControlsTest, TheTurnBannerIsUpFromThreeHundredToTwelveHundredMilliseconds) {
    auto banner = game::view::component::combat::TurnInfo::create();
    stage()->insert(banner);
    // A negative time means not called yet, since a real one cannot be below zero.
    double goneAt = -1;
    const double start = now();
    banner->showSelf([&] { goneAt = now() - start; });
    EXPECT_TRUE(banner->selfImage()->isVisible);
    EXPECT_FALSE(banner->enemyImage()->isVisible);
    advance(300);
    for (double t = 300; t <= 1200; t += 300) {
        EXPECT_DOUBLE_EQ(banner->alpha, 1) << t;
        EXPECT_DOUBLE_EQ(banner->xScale, 1) << t;
        // Centred 50 points above the screen centre.
        const auto b = banner->contentBounds();
        EXPECT_NEAR((b.yMin + b.yMax) / 2, 384 - 50, 1) << t;
        // The last pass does not advance, so the loop leaves the clock at 1200. The 299 ms and 1
        // ms that follow then reach 1499 and 1500 and enclose the end exactly.
        if (t < 1200) advance(300);
    }
    EXPECT_LT(goneAt, 0);
    advance(299);
    EXPECT_LT(goneAt, 0);
    advance(1);
    EXPECT_DOUBLE_EQ(goneAt, 1500);
    EXPECT_DOUBLE_EQ(banner->alpha, 0);
    // The search looks for a character other than a space, so both an empty text and one made of
    // blanks would fail.
    EXPECT_NE(banner->text()->get().find_first_not_of(' '), std::string::npos);
}

// The menu ignores a toggle while it is opening or closing; the request is dropped, not
// remembered. Opening has finished after 400 ms, and choosing an item both sends the emote and
// starts the closing.
TEST_F(TurnControlsTest, TheEmoteMenu) {
    auto menu = game::view::component::combat::emote::Menu::create(combat->emoteBlocked);
    menu->alpha = 0;
    stage()->insert(menu);
    // Refused in a tutorial combat.
    controller.tutorial = true;
    menu->toggle();
    EXPECT_FALSE(menu->isShown());
    EXPECT_DOUBLE_EQ(menu->alpha, 0);
    advance(400);
    controller.tutorial = false;
    menu->toggle();
    EXPECT_TRUE(menu->isShown());
    menu->toggle();
    EXPECT_TRUE(menu->isShown()) << "no closing while it opens";
    advance(400);
    EXPECT_FALSE(menu->isAnimating());
    menu->onItemPress(3);
    EXPECT_EQ(controller.emotes, (std::vector<int>{3}));
    // The menu is already invisible 200 ms into the closing but stays locked for 200 ms more. The
    // toggle made at this point has no effect, while the one after the next advance opens it.
    advance(200);
    EXPECT_DOUBLE_EQ(menu->alpha, 0);
    menu->toggle();
    EXPECT_TRUE(menu->isAnimating()) << "no opening before the 400 ms of the closing";
    EXPECT_DOUBLE_EQ(menu->alpha, 0);
    advance(200);
    menu->toggle();
    advance(400);
    menu->onItemPress(3);
    EXPECT_EQ(controller.emotes, (std::vector<int>{3, 3}));
    // Blocked emotes make the items inactive.
    combat->emoteBlocked.set(true);
    // The short advance lets the changed flag reach the items before their state is read.
    advance(10);
    for (const auto& item : menu->dropDown()->getItems()) EXPECT_EQ(item->state, "inactive");
}

}  // namespace
}  // namespace combatviewtest
