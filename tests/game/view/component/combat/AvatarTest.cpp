// The combat avatars on the manual clock: the build-up, the health and mana meters, numbers and
// impacts.
#include <gtest/gtest.h>

#include "CombatViewFixture.h"
#include "game/view/component/combat/avatar/Enemy.h"
#include "game/view/component/combat/avatar/Self.h"

namespace combatviewtest {
namespace {

using namespace game::view::component::combat::avatar;

// Drives the two hero avatars through model changes and direct animation calls, then reads meters,
// badges, sounds and callbacks at exact times. A test usually sets the character's values first
// and then creates the avatar with own(), because the build-up fixes the range of the health
// meter. Later changes reach the view after a short delay, which is why a 10 ms step follows them.
// Sounds are observed through the fixture's audio record.
class AvatarTest : public CombatViewTest {
protected:
    // Creates the player's avatar with both callbacks recorded and, by default, skips the build-up
    // so that the meters can be read at once.
    std::shared_ptr<Self> own(bool skip = true) {
        auto a = Self::create(combat->character(1), [this] { manaUpdates.push_back(now()); }, [this] { ++emoteToggles; });
        a->x = 400;
        a->y = 500;
        stage()->insert(a);
        a->animateStart(nullptr, skip);
        return a;
    }
    // Clock times at which the mana callback ran, so both the number of calls and their moment can
    // be checked.
    std::vector<double> manaUpdates;
    int emoteToggles = 0;
};

TEST_F(AvatarTest, HealthFallingPopsThreeTimesInRedThenShowsWhite) {
    auto& me = *combat->character(1);
    me.hpMax.set(30);
    me.hpBase.set(30);
    me.hp.set(30);
    advance(10);
    auto a = own();
    auto health = a->healthWidget();
    ASSERT_TRUE(health);
    EXPECT_EQ(health->badge()->getColor(), "white");
    const double full = health->meter()->shownRotation();
    // A full meter turns 123 degrees from an offset of 11, which gives 134.
    EXPECT_DOUBLE_EQ(full, 123 + 11);

    me.hp.set(25);
    advance(10);
    EXPECT_EQ(health->badge()->getValue(), 25);
    EXPECT_EQ(health->badge()->getColor(), "lightRed");
    EXPECT_EQ(audio->count("K4_Hero_Health_Meter_Heart_Beat_01"), 1);
    auto loop = audio->last("K4_Hero_Health_Meter_LOOP_01");
    ASSERT_TRUE(loop);
    // Three pops of 300 ms; the meter moves for 800 ms.
    advance(790);
    // At 800 ms the loop still sounds. The meter began to move 10 ms after the change, so its 800
    // ms end at 810.
    EXPECT_FALSE(loop->stopped);
    advance(10);
    EXPECT_TRUE(loop->stopped);
    // With 25 of 30 health the rotation is 102.5 + 11 = 113.5.
    EXPECT_NEAR(health->meter()->shownRotation(), 25 * 123.0 / 30 + 11, 1e-9);
    // The pops outlast the meter: three of 300 ms, begun at 10 ms, end at 910 ms, and the badge
    // turns white then.
    EXPECT_EQ(health->badge()->getColor(), "lightRed");
    advance(100);
    EXPECT_EQ(health->badge()->getColor(), "white");
    EXPECT_EQ(health->badge()->getValue(), 25);
    EXPECT_EQ(audio->count("K4_Hero_Health_Meter_Heart_Beat_01"), 1);
}

TEST_F(AvatarTest, HealthColoursAndTheBoundsOfTheBuildUp) {
    // Health below the maximum is red, even when it equals the base as in 30 of 32. At the maximum
    // it is green if that lies above the base, and white if it equals the base.
    struct Case {
        double hp, max, base;
        const char* color;
    } cases[] = {{25, 30, 30, "lightRed"}, {32, 32, 30, "lightGreen"}, {30, 30, 30, "white"}, {30, 32, 30, "lightRed"}};
    for (const auto& c : cases) EXPECT_EQ(HealthWidget::colorOf({c.hp, c.max, c.base}), c.color) << c.hp << "/" << c.max;

    auto& me = *combat->character(1);
    me.hpMax.set(30);
    me.hp.set(30);
    advance(10);
    auto a = own();
    // The maximum doubles after the build-up, but the meter keeps 30 as its range: 15 gives 61.5 +
    // 11 = 72.5, not a quarter of the arc.
    me.hpMax.set(60);
    me.hp.set(15);
    advance(1000);
    // Still against the maximum of the build-up: half the arc.
    EXPECT_NEAR(a->healthWidget()->meter()->shownRotation(), 15 * 123.0 / 30 + 11, 1e-9);
}

TEST_F(AvatarTest, TheManaCallbackRunsWhenTheMeterHasMoved) {
    auto& me = *combat->character(1);
    me.mana.set(3);
    advance(10);
    auto a = own();
    EXPECT_TRUE(manaUpdates.empty()) << "not for the meter's first draw";
    const double start = now();
    me.mana.set(7);
    advance(10);
    // Now 800 ms after the change, 10 ms short of the end of the move.
    advance(790);
    EXPECT_TRUE(manaUpdates.empty());
    advance(10);
    ASSERT_EQ(manaUpdates.size(), 1u);
    EXPECT_DOUBLE_EQ(manaUpdates[0] - start, 810);
    // Ten mana fill 150 degrees, so 7 gives 105.
    EXPECT_NEAR(a->manaWidget()->meter()->shownRotation(), 7 * 150.0 / 10, 1e-9);

    // Two changes within 800 ms: the first move is cancelled (the callback runs for it), the
    // second runs to its end.
    manaUpdates.clear();
    me.mana.set(2);
    advance(10);
    advance(300);
    me.mana.set(9);
    advance(10);
    // This call comes from the cancelled move to 2; the one for 9 follows 800 ms later. Code that
    // uses the callback has to expect it for interrupted moves too.
    EXPECT_EQ(manaUpdates.size(), 1u);
    advance(800);
    EXPECT_EQ(manaUpdates.size(), 2u);
    EXPECT_NEAR(a->manaWidget()->meter()->shownRotation(), 9 * 150.0 / 10, 1e-9);
    auto loop = audio->last("K4_Hero_Purple_Meter_Build_LOOP_01");
    ASSERT_TRUE(loop);
    EXPECT_TRUE(loop->stopped);
}

TEST_F(AvatarTest, BuildUp) {
    // Skipped: meters and portrait at once, no sprite, pop, bloom or sound.
    auto skipped = own(true);
    EXPECT_DOUBLE_EQ(skipped->portrait()->alpha, 1);
    EXPECT_DOUBLE_EQ(skipped->metersGroup()->alpha, 1);
    EXPECT_FALSE(skipped->isBuildingUp());
    EXPECT_EQ(audio->count("K4_Hero_Revealed_01"), 0);
    // Removed so that this avatar does not stay on the stage during the enemy's build-up.
    skipped->removeSelf();

    auto enemy = Enemy::create(combat->character(2));
    stage()->insert(enemy);
    EXPECT_DOUBLE_EQ(enemy->xScale, 0.82);
    EXPECT_DOUBLE_EQ(enemy->portrait()->alpha, 0);
    EXPECT_FALSE(enemy->metersGroup()) << "no meters before the build-up";
    double doneAt = -1;
    const double start = now();
    enemy->animateStart([&] { doneAt = now() - start; }, false);
    EXPECT_TRUE(enemy->isBuildingUp());
    EXPECT_EQ(audio->count("K4_Hero_Revealed_01"), 1);
    advance(600);
    EXPECT_DOUBLE_EQ(enemy->portrait()->xScale, 1);
    EXPECT_DOUBLE_EQ(enemy->metersGroup()->alpha, 1);
    advance(1000);
    // The tolerance of 34 ms covers one frame of 33 ms.
    EXPECT_NEAR(doneAt, 1600, 34);
    EXPECT_FALSE(enemy->isBuildingUp());

    // Cancelled: no callback.
    auto again = Enemy::create(combat->character(2));
    stage()->insert(again);
    int calls = 0;
    again->animateStart([&] { ++calls; }, false);
    advance(300);
    again->cancelAnimations();
    // Well past the 1600 ms of a full build-up, so a callback that survived the cancelling would
    // have been counted.
    advance(3000);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(again->isBuildingUp());
}

TEST_F(AvatarTest, NumbersAndImpacts) {
    auto a = own();
    double doneAt = -1;
    double start = now();
    a->animateDamage(5, [&] { doneAt = now() - start; });
    // Tweens start on the next frame (33 ms).
    advance(960);
    // At 960 ms the number is still showing; the callback is due about 1000 ms after the call.
    EXPECT_LT(doneAt, 0);
    advance(80);
    EXPECT_NEAR(doneAt, 1000, 40);

    // Without an effect the callback runs at once. An unknown name waits the same 300 ms as a
    // known one, so a fight's sequence goes on either way.
    struct Case {
        std::optional<std::string> effect;
        double after;
    } cases[] = {{std::nullopt, 0}, {"heal", 300}, {"unknownImpact", 300}};
    for (const auto& c : cases) {
        int done = 0;
        a->animateImpact(c.effect, [&] { ++done; });
        if (c.after > 0) {
            advance(c.after - 1);
            EXPECT_EQ(done, 0) << c.effect.value_or("none");
            advance(1);
        }
        EXPECT_EQ(done, 1) << c.effect.value_or("none");
        // Lets the rest of the effect play out before the next case starts.
        advance(3000);
    }
}

TEST_F(AvatarTest, SpellTargetBorderAndTheEmoteTap) {
    auto a = own();
    a->highlightSpellTarget(true);
    auto border = a->getHighlight();
    ASSERT_TRUE(border);
    a->highlightSpellTarget(true);
    // Switching on twice has to keep the first border; a second one would be left behind when the
    // highlight is switched off.
    EXPECT_EQ(a->getHighlight(), border);
    EXPECT_EQ(a->child(1), border) << "behind everything";
    advance(200);
    a->highlightSpellTarget(false);
    advance(200);
    EXPECT_TRUE(border->isRemoved());

    // Touches are given in stage coordinates, so a point inside the portrait is converted first.
    // This also accounts for the avatar's position and scale.
    const auto p = a->portrait()->localToContent(64, 64);
    input().injectTouch("began", p.x, p.y);
    input().injectTouch("ended", p.x, p.y);
    advance(10);
    EXPECT_EQ(emoteToggles, 1);
}

}  // namespace
}  // namespace combatviewtest
