// The spell icon: lock, highlight pulse, selection glow, dimming and the hold tooltip; the tile.
#include <gtest/gtest.h>

#include "game/view/element/card/CardFixture.h"
#include "game/view/element/spell/Icon.h"
#include "game/view/element/spell/Simple.h"
#include "platform/display/Shapes.h"

namespace {

using game::view::element::spell::Icon;

// Checks spell icons built from a small spell model: the order of their layers, their timed
// transitions and the tooltip that a hold opens. The helper below makes the model with a chosen id
// and lock state, and the fixture puts icons on the stage when a test needs real touches. Time
// moves only through advance, in milliseconds, so each expectation holds for the exact moment
// between two advances. Tests about touches that must not pass the icon also lay a counting
// rectangle at the bottom of the stage.
std::shared_ptr<game::model::hero::Spell> spell(int id, bool locked = false) {
    auto s = std::make_shared<game::model::hero::Spell>(nlohmann::json{{"spellId", id}, {"mana", 3}, {"level", 1}});
    s->locked.set(locked);
    return s;
}

class SpellIconTest : public cardtest::ViewTest {
protected:
    // The false keeps the mana badge. With the default position the 90-unit icon covers the point
    // 440, 440 that the touch tests press, and leaves 50, 50 free for taps beside it.
    std::shared_ptr<Icon> placed(const std::string& location, double x = 400, double y = 400) {
        auto icon = Icon::create(spell(7), false, location);
        icon->x = x;
        icon->y = y;
        stage()->insert(icon);
        return icon;
    }
    // Something under the icon's area that counts taps reaching it.
    int* underneath() {
        auto rect = platform::Rect::create(1024, 768);
        rect->alpha = 0.5;
        // Counting only the "ended" phase makes one tap, a "began" and an "ended", add exactly
        // one.
        rect->addEventListener("touch", [this](const platform::DisplayEvent& e) {
            if (e.phase == "ended") ++reached;
            return true;
        });
        // Child indices start at 1, so this goes to the very bottom of the stage, below anything
        // inserted before or after it.
        stage()->insert(1, rect);
        // The pointer leads to the fixture's member, so a test sees the current count after each
        // tap without asking again.
        return &reached;
    }
    int reached = 0;
};

TEST_F(SpellIconTest, LockedSpellShowsTheDarkeningAndTheLock) {
    for (bool hideMana : {true, false}) {
        SCOPED_TRACE(hideMana);
        auto icon = Icon::create(spell(7, true), hideMana);
        ASSERT_TRUE(icon->getLock());
        ASSERT_TRUE(icon->getLockDarkening());
        EXPECT_EQ(static_cast<bool>(icon->getMana()), !hideMana);
        if (hideMana) {
            auto circle = std::dynamic_pointer_cast<platform::Circle>(icon->getLockDarkening());
            ASSERT_TRUE(circle);
            // Half of the icon's 90 units, so the circle spans its full width.
            EXPECT_DOUBLE_EQ(circle->radius, 45);
            EXPECT_DOUBLE_EQ(circle->alpha, 0.7);
        } else {
            auto img = std::dynamic_pointer_cast<platform::Image>(icon->getLockDarkening());
            ASSERT_TRUE(img);
            EXPECT_EQ(img->filePath(), "game/assets/img/ui/spell/dimming.png");
            // Over the badge.
            EXPECT_GT(*icon->indexOf(img.get()), *icon->indexOf(icon->getMana().get()));
        }
        // A lock 39 wide centred on the 90-unit icon starts at 25.5.
        EXPECT_DOUBLE_EQ(icon->getLock()->x, (90 - 39) / 2.0);
        // With indices starting at 1, an index equal to the number of children means the topmost
        // one.
        EXPECT_EQ(*icon->indexOf(icon->getLock().get()), icon->numChildren());
    }
    auto open = Icon::create(spell(7, false));
    EXPECT_FALSE(open->getLock());
    EXPECT_EQ(open->getImage()->filePath(), "game/assets/img/spell/7.jpg");
    EXPECT_DOUBLE_EQ(open->getImage()->maskScaleX, 0.625);
    EXPECT_DOUBLE_EQ(open->getMana()->xScale, 0.8);
}

TEST_F(SpellIconTest, HighlightPulsesOnceUntilSwitchedOff) {
    auto icon = Icon::create(spell(7));
    icon->setHighlight(true);
    auto first = icon->getHighlight();
    ASSERT_TRUE(first && first->sprite());
    EXPECT_EQ(icon->indexOf(first.get()), std::optional<int>(1));
    // The pulse is over by now: its sprite is gone, while the highlight object stays and marks the
    // highlight as on.
    advance(720);
    EXPECT_FALSE(first->sprite());
    icon->setHighlight(true);
    EXPECT_EQ(icon->getHighlight(), first);
    EXPECT_FALSE(first->sprite());  // no second pulse
    // Only switching off forgets the finished pulse; the next switch to on then builds a new
    // sprite.
    icon->setHighlight(false);
    icon->setHighlight(true);
    ASSERT_TRUE(icon->getHighlight());
    EXPECT_TRUE(icon->getHighlight()->sprite());
}

TEST_F(SpellIconTest, SelectionGlowLiesAboveTheFrameAndBelowThePicture) {
    for (bool highlighted : {false, true}) {
        SCOPED_TRACE(highlighted);
        auto icon = Icon::create(spell(7));
        // The highlight enters at index 1 and pushes the frame up by one, so a glow placed at a
        // fixed index would be wrong in one of the two rounds.
        if (highlighted) icon->setHighlight(true);
        icon->setSelection(true);
        const auto sel = *icon->indexOf(icon->getSelection().get());
        EXPECT_EQ(sel, *icon->indexOf(icon->getFrame().get()) + 1);
        EXPECT_EQ(sel + 1, *icon->indexOf(icon->getImage().get()));
        icon->setSelection(false);
        EXPECT_FALSE(icon->getSelection());
    }
}

TEST_F(SpellIconTest, UndimmingRunsTheDesaturationBackWhileTheColourReturnsAtOnce) {
    auto icon = Icon::create(spell(7));
    // Reads the filter anew at each call. It must still be there after undimming, as the last
    // expectation reads it too.
    auto intensity = [&] { return icon->getImage()->filter()->params.at("intensity"); };
    icon->setDimming(true);
    // Checked before any time passes: the colour jumps to 0.6, and only the desaturation takes
    // time.
    EXPECT_FLOAT_EQ(icon->getImage()->fill.r, 0.6f);
    advance(410);
    EXPECT_NEAR(intensity(), 0.6f, 1e-6);
    EXPECT_TRUE(icon->getMana()->isDimmed());
    icon->setDimming(false);
    EXPECT_FLOAT_EQ(icon->getImage()->fill.g, 1.0f);
    // Halfway back some desaturation must be left; 200 + 210 = 410 ms then bring it to zero.
    advance(200);
    EXPECT_GT(intensity(), 0.05f);
    advance(210);
    EXPECT_NEAR(intensity(), 0.0f, 1e-6);
}

TEST_F(SpellIconTest, ShortHoldShowsTheTooltipOnlyWhileTheFingerStaysDown) {
    auto icon = placed("top");
    input().injectTouch("began", 440, 440);
    // A hold counts after 250 ms, so at 260 the fade-in has just begun. Lifting at 260 + 100 = 360
    // ms still falls within it, which is why the tooltip goes away.
    advance(260);
    EXPECT_EQ(icon->tooltipState(), "fadingIn");
    auto tooltip = icon->getTooltip();
    ASSERT_TRUE(tooltip);
    // Its arrow hangs below the box, pointing down at the icon.
    EXPECT_GT(tooltip->getArrow()->y, tooltip->getBoxGroup()->y);
    // In the icon's coordinates the tooltip starts its own height above 0, so it ends at the
    // icon's top edge.
    EXPECT_DOUBLE_EQ(tooltip->y, -tooltip->height());
    advance(100);
    input().injectTouch("ended", 440, 440);
    EXPECT_EQ(icon->tooltipState(), "fadingOut");
    // A hold during the fade-out shows nothing new.
    advance(100);
    // Called directly, as no finger is down. The hold counts as handled although it changes
    // nothing.
    EXPECT_TRUE(icon->onHold({}));
    EXPECT_EQ(icon->getTooltip(), tooltip);
    EXPECT_EQ(icon->tooltipState(), "fadingOut");
    // 100 + 110 = 210 ms after the lift the fade-out is complete.
    advance(110);
    EXPECT_EQ(icon->tooltipState(), "none");
    EXPECT_TRUE(tooltip->isRemoved());
    EXPECT_FALSE(icon->getTouchCatcher());
}

TEST_F(SpellIconTest, LongHoldLeavesTheTooltipUpUntilATapWhichReachesNothingElse) {
    int* reached = underneath();
    auto icon = placed("bottom");
    input().injectTouch("began", 440, 440);
    advance(250 + 220);
    EXPECT_EQ(icon->tooltipState(), "shown");
    // Below the icon; the arrow above the box points up at it.
    EXPECT_DOUBLE_EQ(icon->getTooltip()->y, 90 + 97 * 0.3);
    ASSERT_TRUE(icon->getTouchCatcher());
    // The catcher belongs to the stage and not to the icon, so it also gets taps far away from the
    // icon, such as the one at 50, 50.
    EXPECT_EQ(icon->getTouchCatcher()->parent(), stage());
    input().injectTouch("ended", 440, 440);
    EXPECT_EQ(icon->tooltipState(), "shown");  // lifting the finger no longer hides it
    input().injectTouch("began", 50, 50);
    input().injectTouch("ended", 50, 50);
    EXPECT_EQ(*reached, 0);
    EXPECT_EQ(icon->tooltipState(), "fadingOut");
    // The catcher goes as soon as the fade-out starts, not at its end.
    EXPECT_FALSE(icon->getTouchCatcher());
    advance(210);
    EXPECT_EQ(icon->tooltipState(), "none");
    input().injectTouch("began", 50, 50);
    input().injectTouch("ended", 50, 50);
    EXPECT_EQ(*reached, 1);
}

TEST_F(SpellIconTest, RemovingTheIconWhileItsTooltipIsUpTakesTheCatcherWithIt) {
    int* reached = underneath();
    auto icon = placed("top");
    input().injectTouch("began", 440, 440);
    // Past the 470 ms that the test above needs for "shown", so the tooltip and its catcher
    // outlast the lift.
    advance(480);
    input().injectTouch("ended", 440, 440);
    auto catcher = icon->getTouchCatcher();
    ASSERT_TRUE(catcher);
    // Removing the icon does not remove a child of the stage, so the icon has to take its catcher
    // down itself; left behind, it would swallow the next tap.
    icon->removeSelf();
    EXPECT_TRUE(catcher->isRemoved());
    input().injectTouch("began", 50, 50);
    input().injectTouch("ended", 50, 50);
    EXPECT_EQ(*reached, 1);
}

TEST_F(SpellIconTest, HoldsAreIgnoredWithoutALocationOrWhileTooltipsAreOff) {
    auto none = placed("none", 100, 100);
    EXPECT_FALSE(none->getTouchHandler());
    hold(140, 140, 300);
    EXPECT_EQ(none->tooltipState(), "none");

    auto icon = placed("top");
    icon->canShowTooltip = false;
    hold(440, 440, 300);
    EXPECT_FALSE(icon->getTooltip());
    icon->canShowTooltip = true;
    hold(440, 440, 300);
    EXPECT_TRUE(icon->getTooltip());
    // While a tooltip exists, another request to show one is refused.
    EXPECT_FALSE(icon->showTooltip());
}

TEST_F(SpellIconTest, SimpleTileShowsTheIconWithoutManaAndTheTexts) {
    auto tile = game::view::element::spell::Simple::create(spell(12));
    EXPECT_FALSE(tile->icon->getMana());
    EXPECT_FALSE(tile->icon->getTouchHandler());
    EXPECT_DOUBLE_EQ(tile->name->x, 105);
    EXPECT_DOUBLE_EQ(tile->name->y, 10);
    EXPECT_DOUBLE_EQ(tile->description->x, 5);
    EXPECT_DOUBLE_EQ(tile->description->y, 95);
    // The id is padded to four digits, so 12 appears as 0012.
    EXPECT_NE(tile->name->text.find("0012"), std::string::npos);
}

}  // namespace
