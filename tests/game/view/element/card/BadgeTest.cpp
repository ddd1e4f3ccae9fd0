// The value badges: change animations, removal, dimming and the image switch.
#include <gtest/gtest.h>

#include "core/helper/colorHelper.h"
#include "game/view/element/card/CardFixture.h"
#include "game/view/element/card/component/Health.h"
#include "game/view/element/card/component/Level.h"
#include "game/view/element/card/component/Mana.h"

namespace {

namespace component = game::view::element::card::component;
using core::helper::colorHelper::getColor;

class BadgeTest : public cardtest::ViewTest {};

TEST_F(BadgeTest, AnimateChangePopsOnlyWhenValueOrColourDiffers) {
    auto badge = component::Mana::create(3, "white");
    int completed = 0;
    // Nothing differs, so there is no pop and the callback is not called, not even later. A caller
    // cannot rely on it to carry on.
    badge->animateChange(3, "white", 1, [&] { ++completed; });
    EXPECT_DOUBLE_EQ(badge->xScale, 1);
    advance(400);
    EXPECT_EQ(completed, 0);

    badge->x = 100;
    badge->y = 50;
    badge->animateChange(3, "lightRed", 1, [&] { ++completed; });
    // The pop starts at full size inside the call. Half of the added width goes to the left: 49 *
    // 0.5 / 2 = 12.25, so x falls from 100 to 87.75.
    EXPECT_DOUBLE_EQ(badge->xScale, 1.5);
    // It grows about its centre.
    EXPECT_DOUBLE_EQ(badge->x, 100 - 49 * 0.25);
    EXPECT_EQ(badge->getDrawnColor(), getColor("lightRed"));
    advance(310);
    EXPECT_EQ(completed, 1);
    EXPECT_DOUBLE_EQ(badge->xScale, 1);
    EXPECT_DOUBLE_EQ(badge->x, 100);
}

TEST_F(BadgeTest, IteratedPopsAndARestartFromTheFirstPopsStart) {
    auto badge = component::Health::create(5);
    badge->x = 10;
    int completed = 0;
    badge->animateChange(4, "lightRed", 3, [&] { ++completed; });
    // Three pops of about 300 ms each: still running at 850 ms, over by 910, with one callback for
    // all of them.
    advance(850);
    EXPECT_EQ(completed, 0);
    advance(60);
    EXPECT_EQ(completed, 1);

    badge->animateChange(3, std::nullopt, 1, [&] { ++completed; });
    advance(100);
    // Comes while the badge is enlarged and shifted. Taking that state as the resting one would
    // leave the badge too large and off its place after the pop.
    badge->animateChange(2, std::nullopt, 1, [&] { ++completed; });
    // Restarted from the scale and position of before the first pop.
    EXPECT_DOUBLE_EQ(badge->xScale, 1.5);
    EXPECT_DOUBLE_EQ(badge->x, 10 - 55 * 0.25);
    advance(310);
    EXPECT_DOUBLE_EQ(badge->x, 10);
    EXPECT_EQ(badge->getValue(), std::optional<double>(2));
    EXPECT_EQ(completed, 2);  // the cancelled pop never completes
}

// The removed flag is set at once, before the fade, and from then on value, image and scale stay
// frozen although the badge is still visible.
TEST_F(BadgeTest, AfterAnimateRemoveNothingChangesAndTheCallbackRunsAfter400Ms) {
    auto badge = component::Mana::create(3);
    const auto image = badge->getImageName();
    bool done = false;
    badge->animateRemove([&] { done = true; });
    EXPECT_TRUE(badge->removed);
    badge->set(7);
    badge->animateChange(8, "lightGreen");
    badge->deactivate(true);
    EXPECT_EQ(badge->getValue(), std::optional<double>(3));
    EXPECT_EQ(badge->getImageName(), image);
    EXPECT_DOUBLE_EQ(badge->xScale, 1);
    advance(390);
    EXPECT_FALSE(done);
    advance(20);
    EXPECT_TRUE(done);
    EXPECT_DOUBLE_EQ(badge->alpha, 0);
}

TEST_F(BadgeTest, DimmingAtOnceOrOverTime) {
    auto badge = component::Mana::create(3);
    // Reads the filter afresh on each call, so it gives the current intensity and not a stored
    // one.
    auto intensity = [&] { return badge->background->filter()->params.at("intensity"); };
    // A time of 0 applies the dimming inside the call. Without that argument it runs over about
    // 400 ms, so 200 ms later the text is between 0.5 and 1.
    badge->setDimming(true, 0);
    EXPECT_FLOAT_EQ(intensity(), 0.8f);
    EXPECT_DOUBLE_EQ(badge->text->alpha, 0.5);
    badge->setDimming(false);
    advance(200);
    EXPECT_GT(badge->text->alpha, 0.5);
    EXPECT_LT(badge->text->alpha, 1);
    advance(210);
    EXPECT_FLOAT_EQ(intensity(), 0.0f);
    EXPECT_DOUBLE_EQ(badge->text->alpha, 1);
}

TEST_F(BadgeTest, ImageSwitchAndColours) {
    auto level = component::Level::create(2, "yellow");
    const auto image = level->background;
    level->deactivate(false);
    EXPECT_EQ(level->background, image);  // active and inactive are the same file

    auto mana = component::Mana::create(3, "white");
    auto active = mana->background;
    // False asks for the cross-fade, which keeps the old image alive beside the new one until it
    // is over. True switches at once.
    mana->deactivate(false, "lightRed");
    EXPECT_EQ(mana->getImageName(), "game/assets/img/ui/card/compact/mana_inactive.png");
    EXPECT_EQ(mana->getDrawnColor(), getColor("lightRed"));
    // The colour passed to deactivate is only drawn. The badge keeps its own colour, and activate
    // goes back to it.
    EXPECT_EQ(mana->getColor(), "white");
    advance(300);
    EXPECT_FALSE(active->isRemoved());  // cross-fading
    advance(310);
    EXPECT_TRUE(active->isRemoved());
    EXPECT_DOUBLE_EQ(mana->background->alpha, 1);
    mana->activate(true);
    EXPECT_EQ(mana->getImageName(), "game/assets/img/ui/card/compact/mana.png");
    EXPECT_EQ(mana->getDrawnColor(), getColor("white"));
    EXPECT_EQ(mana->background->parent().get(), mana.get());
    // The new image has to take the old one's place at index 1, or it would cover the number.
    EXPECT_EQ(mana->indexOf(mana->background.get()), std::optional<int>(1));
}

TEST_F(BadgeTest, SnapshotBadgeDrawsItsPartsIntoTheSnapshot) {
    auto badge = component::Mana::create(3, "white", true);
    ASSERT_TRUE(badge->isSnapshot());
    // The parts hang in the snapshot and not directly in the badge, so removing the badge has to
    // reach them through it.
    EXPECT_NE(badge->text->parent().get(), badge.get());
    badge->removeSelf();
    EXPECT_TRUE(badge->text->isRemoved());
}

}  // namespace
