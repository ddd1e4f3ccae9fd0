// The card XP bar: drawing the steps, the fill plan across level-ups and the teasers.
#include <gtest/gtest.h>

#include "game/view/element/card/CardFixture.h"
#include "game/view/element/card/component/XpBar.h"

namespace {

using game::view::element::card::component::XpBar;
using game::view::element::card::component::XpBarParams;

// Draws XP bars from card records and checks which steps are visible and how far their masks have
// moved. The owned helper builds the inventory card, XpBar::create draws its steps, and state
// reduces a bar to pairs of visibility and mask offset. For animations, animateChange receives a
// second card as the target, advance moves the time, and the callback reports the end.
std::shared_ptr<game::model::card::Inventory> owned(int level, int step, int stepMax, double xp, double xpMax = 100) {
    return std::make_shared<game::model::card::Inventory>(nlohmann::json{
        {"cardId", 4}, {"element", "air"}, {"level", level}, {"step", step}, {"stepMax", stepMax}, {"xp", xp}, {"xpMax", xpMax}});
}

class XpBarTest : public cardtest::ViewTest {
protected:
    // Visible steps and their mask offsets in step widths.
    static std::vector<std::pair<bool, double>> state(const XpBar& bar) {
        std::vector<std::pair<bool, double>> s;
        // Dividing by the step width makes the offset the filled share minus one: 0 is a full
        // step, -1 an empty one, and 40 % gives -0.6.
        for (const auto& img : bar.stepImages()) s.emplace_back(img->isVisible, img->maskX / bar.stepWidth());
        return s;
    }
};

TEST_F(XpBarTest, StepThreeOfFiveAtFortyPercent) {
    auto bar = XpBar::create({owned(1, 3, 5, 40), false, false, false});
    const auto s = state(*bar);
    // Steps that are not reached yet still have an image. They are hidden, so the list has stepMax
    // entries.
    ASSERT_EQ(s.size(), 5u);
    EXPECT_EQ(s[0], std::make_pair(true, 0.0));
    EXPECT_EQ(s[1], std::make_pair(true, 0.0));
    EXPECT_TRUE(s[2].first);
    EXPECT_NEAR(s[2].second, -0.6, 1e-9);
    EXPECT_FALSE(s[3].first);
    EXPECT_FALSE(s[4].first);
    for (const auto& img : bar->stepImages()) EXPECT_TRUE(img->hasMask());
}

TEST_F(XpBarTest, FillPlanAcrossALevelUp) {
    auto bar = XpBar::create({owned(1, 4, 5, 50), false, false, false});
    bool done = false;
    // The plan has four fills at 700 ms for a whole step: 350 ms for the rest of step 4, 700 for
    // step 5, 700 for step 1 of the new level and 210 for 30 % of step 2, together 1960 ms.
    bar->animateChange(owned(2, 2, 5, 30), [&] { done = true; });
    const double w = bar->stepWidth();
    auto& steps = bar->stepImages();
    // Step 4 from 50 % in 350 ms.
    advance(175);
    // Halfway through the fill the offset has gone from -0.5 to -0.25. The tolerance is wider here
    // because the value is read in mid-motion.
    EXPECT_NEAR(steps[3]->maskX / w, -0.25, 0.02);
    advance(180);
    EXPECT_NEAR(steps[3]->maskX, 0, 1e-6);
    // Step 5 in 700 ms, then the bar clears.
    EXPECT_TRUE(steps[4]->isVisible);
    // Now at 1045 ms, just before step 5 ends at 1050. The next advance passes that point and the
    // bar clears.
    advance(690);
    EXPECT_TRUE(steps[4]->isVisible);
    advance(20);
    for (int i = 1; i < 5; ++i) EXPECT_FALSE(steps[i]->isVisible) << i;
    // Step 1 of the new level in 700 ms, then step 2 to 30 % in 210 ms.
    EXPECT_TRUE(steps[0]->isVisible);
    advance(700);
    EXPECT_NEAR(steps[0]->maskX, 0, 1e-6);
    // Step 1 is full at 1750 ms, but the fill of step 2 is still to come, so the callback must
    // wait until 1960 ms.
    EXPECT_FALSE(done);
    advance(215);
    EXPECT_TRUE(done);
    EXPECT_TRUE(steps[1]->isVisible);
    EXPECT_NEAR(steps[1]->maskX / w, -0.7, 1e-6);
    EXPECT_FALSE(steps[2]->isVisible);
}

TEST_F(XpBarTest, ALevelUpToAnEmptyLevelLeavesTheBarFull) {
    auto bar = XpBar::create({owned(1, 4, 5, 50), true, false, false});
    bool done = false;
    bar->animateChange(owned(2, 1, 5, 0), [&] { done = true; });
    // The fills of steps 4 and 5 take 350 + 700 = 1050 ms. The target has no XP to show, so the
    // bar stays full instead of clearing.
    advance(1100);
    EXPECT_TRUE(done);
    for (const auto& s : state(*bar)) EXPECT_EQ(s, std::make_pair(true, 0.0));
}

TEST_F(XpBarTest, LongAndFractionalLevelJumpsEndOnTheTargetOnce) {
    struct Case {
        double toLevel;
        int toStep;
        double toXp;
    };
    // From level 1, step 4 of 5 at 50 %.
    for (const Case c : {Case{1000, 3, 40}, Case{4.5, 2, 30}, Case{1e300, 5, 90}}) {
        SCOPED_TRACE(c.toLevel);
        auto bar = XpBar::create({owned(1, 4, 5, 50), false, false, false});
        auto target = owned(1, c.toStep, 5, c.toXp);
        // owned takes the level as an int, which cannot hold 4.5 or 1e300, so the level is set on
        // the model afterwards.
        target->base.level.set(c.toLevel);
        int done = 0;
        bar->animateChange(target, [&] { ++done; });
        // At most a few full cycles of 5 steps, 700 ms each, and the last level's own fills.
        const double bound = (XpBar::MAX_LEVEL_CYCLES + 1) * 5 * XpBar::FULL_STEP_MS + 100;
        // Stops at the callback or at the bound. MAX_LEVEL_CYCLES keeps the bound the same for a
        // jump to level 1e300 as for a small one.
        for (double t = 0; t < bound && done == 0; t += 100) advance(100);
        EXPECT_EQ(done, 1);
        // Runs on well past the end to show that the callback does not come a second time.
        advance(5000);
        EXPECT_EQ(done, 1);
        const auto s = state(*bar);
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(s[i].first, i < c.toStep) << i;
            if (i < c.toStep - 1) {
                EXPECT_NEAR(s[i].second, 0, 1e-9) << i;
            }
        }
        // The last visible step carries the target's XP: 40 of 100 gives -0.6, 90 gives -0.1.
        EXPECT_NEAR(s[c.toStep - 1].second, c.toXp / 100 - 1, 1e-9);
    }
}

TEST_F(XpBarTest, ServerValuesOutOfRangeDrawABoundedBar) {
    // A negative or huge maximum, a huge step count: no negative fill, no endless row of steps.
    auto bar = XpBar::create({owned(1, 2, 5, 30, -50), false, false, false});
    // 30 / -50 would be a share of -0.6 and an offset of -1.6. The bar holds it at -1, an empty
    // step.
    EXPECT_NEAR(state(*bar)[1].second, -1, 1e-9);
    // Written out as JSON because 1e30 does not fit the int parameters of owned.
    auto huge = std::make_shared<game::model::card::Inventory>(nlohmann::json{
        {"cardId", 4}, {"level", 1}, {"step", 1e30}, {"stepMax", 1e30}, {"xp", 500}, {"xpMax", 100}});
    bar = XpBar::create({huge, false, false, false});
    EXPECT_EQ(bar->stepImages().size(), static_cast<std::size_t>(XpBar::MAX_STEPS));
    // 500 of 100 XP counts as a full step, and the step number is held to the steps drawn, so they
    // are all visible and full.
    for (const auto& st : state(*bar)) EXPECT_EQ(st, std::make_pair(true, 0.0));
}

TEST_F(XpBarTest, NoChangeQueuesNothingAndCompletesAtOnce) {
    auto bar = XpBar::create({owned(1, 2, 5, 30), false, false, false});
    bool done = false;
    bar->animateChange(owned(1, 2, 5, 30), [&] { done = true; });
    // There is no advance before this check: the callback runs inside animateChange itself.
    EXPECT_TRUE(done);
}

TEST_F(XpBarTest, TeasersBlinkTheFilledPartThenTheRest) {
    auto bar = XpBar::create({owned(1, 2, 5, 50), true, true, false});
    auto bonus = bar->bonusTeaser(), upgrade = bar->upgradeTeaser();
    ASSERT_TRUE(bonus && upgrade);
    const auto& current = bar->stepImages()[1];
    // The bonus teaser stands in for the filled part, at the same place and with the same mask, so
    // the real step starts out transparent.
    EXPECT_DOUBLE_EQ(current->alpha, 0);
    EXPECT_DOUBLE_EQ(bonus->x, current->x);
    EXPECT_DOUBLE_EQ(bonus->maskX, current->maskX);
    // Three blinks of 800 ms, then 400 ms back.
    advance(3 * 800 + 410);
    // The blinks and the way back take 2400 + 400 = 2800 ms, and this is read 10 ms later.
    EXPECT_DOUBLE_EQ(current->alpha, 1);
    EXPECT_DOUBLE_EQ(bonus->alpha, 0);
    // One step width further on, the mask shows the part that is not filled yet. The one point
    // less makes the two parts overlap. At 50 % the offset is half a step width minus 1.
    EXPECT_DOUBLE_EQ(upgrade->maskX, current->maskX + bar->stepWidth() - 1);
    // The rest of the step blinks without end.
    advance(790);
    EXPECT_GT(upgrade->alpha, 0.9);
    bar->removeSelf();
    // Time runs on after the removal because the upgrade blink has no end of its own and must not
    // trip over the removed bar.
    advance(2000);
}

TEST_F(XpBarTest, ImplicitUpdatesRedrawFromTheNewStep) {
    auto card = owned(1, 2, 5, 50);
    // The last flag makes the bar follow its model, so a plain set on the card redraws it without
    // animateChange.
    auto bar = XpBar::create({card, false, false, true});
    card->step.set(4);
    advance(15);
    auto s = state(*bar);
    EXPECT_TRUE(s[2].first);
    EXPECT_TRUE(s[3].first);
    EXPECT_NEAR(s[3].second, -0.5, 1e-9);
    bar->removeSelf();
    // Removing the bar has to give back its subscription, since the card lives on.
    EXPECT_EQ(card->step.subscriptionCount(), 0u);
}

}  // namespace
