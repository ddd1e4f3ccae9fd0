// The HUD elements on the manual clock, without a renderer: counters, flying gains, the experience
// bar and the loading bar.
#include <gtest/gtest.h>

#include <set>

#include "game/view/ViewFixture.h"
#include "core/application/view/Manager.h"
#include "core/helper.h"
#include "game/Application.h"
#include "game/view/scene/Abstract.h"
#include "game/view/effect/resource/Rotating.h"
#include "game/view/element/BottomBar.h"
#include "game/view/element/FullScreenImage.h"
#include "game/view/element/LoadingBar.h"
#include "game/view/element/Resource.h"
#include "game/view/element/ResourceBar.h"
#include "game/view/element/account/WithXp.h"

namespace {

using game::view::element::Resource;
using game::view::element::ResourceBar;
using game::view::element::account::WithXp;

class Hud : public gameviewtest::ViewTest {};

// A rise moves by a twentieth of the difference, rounded up, once every 50 ms after the change is
// noticed. From 250 to 1000 the step is 38, so nineteen ticks reach 972. The twentieth would give
// 1010 and is held at 1000.
TEST_F(Hud, CounterShowsTheFirstAmountAtOnceAndCountsUpInTwentyTicks) {
    core::Observable<double> amount(250);
    auto counter = Resource::create("gold", &amount);
    EXPECT_EQ(counter->getShownText(), "250");
    amount.set(1000);
    advance(10);  // the notice
    EXPECT_EQ(counter->getShownText(), "250");
    advance(50);
    EXPECT_EQ(counter->getShownValue(), 288);  // steps of ceil(750 / 20) = 38
    advance(50 * 18);
    EXPECT_EQ(counter->getShownValue(), 250 + 38 * 19);
    EXPECT_TRUE(counter->isCounting());
    advance(50);
    EXPECT_EQ(counter->getShownText(), "1.000");
    EXPECT_FALSE(counter->isCounting());
    // The observable outlives the counter here, so removal itself has to drop the subscription.
    counter->removeSelf();
    EXPECT_EQ(amount.subscriptionCount(), 0u);
}

// A fall uses other step sizes than a rise: 5 down is done in one tick, 15 down takes fifteen
// ticks of 1, and 80 down takes eight ticks of 10.
TEST_F(Hud, CounterFallsInStepsTowardZero) {
    struct Case {
        double from, to;
        int ticks;
        double firstStep;
    };
    for (const Case& c : {Case{100, 95, 1, 95}, Case{100, 85, 15, 99}, Case{100, 20, 8, 90}}) {
        core::Observable<double> amount(c.from);
        auto counter = Resource::create("water", &amount);
        amount.set(c.to);
        advance(10 + 50);
        EXPECT_EQ(counter->getShownValue(), c.firstStep) << c.from << " -> " << c.to;
        // The first tick is already spent, so the case of one tick advances by nothing here.
        advance(50 * (c.ticks - 1));
        EXPECT_EQ(counter->getShownValue(), c.to) << c.from << " -> " << c.to;
        EXPECT_FALSE(counter->isCounting()) << c.from << " -> " << c.to;
        counter->removeSelf();
    }
}

TEST_F(Hud, NewAmountDuringACountGoesOnFromTheShownValueWithOneTimer) {
    core::Observable<double> amount(0);
    auto counter = Resource::create("gold", &amount);
    amount.set(200);  // steps of 10
    advance(10 + 50 * 5);
    EXPECT_EQ(counter->getShownValue(), 50);
    // The difference is taken from the value on show, not from the old target: 450 - 50 over
    // twenty ticks.
    amount.set(450);  // from 50: steps of 20
    advance(10);
    advance(50);
    // The old timer was due again within these 60 ms and would have added a step of its own, so
    // exactly 70 shows that it was stopped.
    EXPECT_EQ(counter->getShownValue(), 70);
    advance(50 * 19);
    EXPECT_EQ(counter->getShownValue(), 450);
    EXPECT_FALSE(counter->isCounting());
    counter->removeSelf();
}

// Puts a bar with gold and premium counters into a scene of its own. The flying icons become
// siblings of the bar, which is where the tests count them.
class FlyingGains : public gameviewtest::ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        // Seeded before anything is built, so that each test draws the same random numbers.
        core::helper::seedRandom(7);
        scene = platform::Group::create();
        bar = ResourceBar::create({{"gold", true}, {"premium", true}, {"alignment", "right"}});
        scene->insert(bar);
    }
    // Looks at direct children of the scene only. An icon drops out of the count once it has been
    // taken off the scene.
    int flyingIcons() const {
        int n = 0;
        for (const auto& c : scene->children())
            if (std::dynamic_pointer_cast<game::view::effect::resource::Rotating>(c)) ++n;
        return n;
    }
    std::shared_ptr<platform::Group> scene;
    std::shared_ptr<ResourceBar> bar;
};

// Launches fall at about 0, 50 and 100 ms, so the counts are read at 1, 50 and 100 ms.
TEST_F(FlyingGains, IconsLaunchFiftyMillisecondsApartAndTheFirstArrivalCallsBack) {
    ASSERT_EQ(bar->resourceDisplayObjs.count("gold"), 1u);
    int impacts = 0;
    bar->animateResourceGain(3, "gold", 0, 760, [&] { ++impacts; });
    EXPECT_EQ(flyingIcons(), 0);  // launched by the next timer pass
    advance(1);
    EXPECT_EQ(flyingIcons(), 1);
    advance(49);
    EXPECT_EQ(flyingIcons(), 2);
    advance(50);
    EXPECT_EQ(flyingIcons(), 3);
    EXPECT_EQ(impacts, 0);
    advance(5000);
    // Three icons land, but the callback runs once for the whole gain.
    EXPECT_EQ(impacts, 1);
    EXPECT_EQ(flyingIcons(), 0);
    // The counter is back at its rest size after the pulses.
    EXPECT_DOUBLE_EQ(bar->resourceDisplayObjs["gold"]->xScale, 1);
}

TEST_F(FlyingGains, LargeGainsFlyTwentyIconsAndUnshownTypesCallBackAtOnce) {
    bar->animateResourceGain(500, "gold", 0, 760);
    std::set<platform::DisplayObjectPtr> seen;  // held, so no address is reused
    // Steps of 10 ms are finer than the 50 ms between launches, so no icon slips past unseen. The
    // twentieth launch comes at about 950 ms, which leaves the rest of the 3000 ms for its flight.
    for (int t = 0; t < 3000; t += 10) {
        for (const auto& c : scene->children())
            if (std::dynamic_pointer_cast<game::view::effect::resource::Rotating>(c)) seen.insert(c);
        advance(10);
    }
    EXPECT_EQ(seen.size(), 20u);
    EXPECT_EQ(flyingIcons(), 0);

    int impacts = 0;
    // The bar has no fire counter to fly to, so the callback runs inside the call. No time is
    // advanced before the check.
    bar->animateResourceGain(40, "fire", 0, 760, [&] { ++impacts; });
    EXPECT_EQ(impacts, 1);
    // Half a unit is answered inside the call as well, although the bar does show gold.
    bar->animateResourceGain(0.5, "gold", 0, 760, [&] { ++impacts; });
    EXPECT_EQ(impacts, 2);
}

TEST_F(FlyingGains, IconsArrivingAfterTheBarWasRebuiltDoNotCount) {
    int impacts = 0;
    bar->animateResourceGain(2, "gold", 0, 760, [&] { ++impacts; });
    // Both icons are under way by now, launched at about 0 and 50 ms.
    advance(60);
    bar->init({{"fire", true}});  // the gold counter is gone
    advance(5000);
    // The icons still leave the scene, but their callback is dropped together with the counter
    // they were flying to.
    EXPECT_EQ(impacts, 0);
    EXPECT_EQ(flyingIcons(), 0);
}

TEST_F(FlyingGains, BarEqualityComparesTheSevenFlagsOnly) {
    EXPECT_TRUE(bar->isEqual({{"gold", true}, {"premium", true}, {"alignment", "center"}, {"close", "city"}}));
    EXPECT_FALSE(bar->isEqual({{"gold", true}}));
    // A flag given as false is not the same as a flag left out.
    EXPECT_FALSE(bar->isEqual({{"gold", true}, {"premium", true}, {"fire", false}}));
    // A null record empties the bar, which then no longer equals the record it was built from.
    bar->init(nullptr);
    EXPECT_FALSE(bar->getOptions());
    EXPECT_TRUE(bar->resourceDisplayObjs.empty());
    EXPECT_FALSE(bar->isEqual({{"gold", true}, {"premium", true}}));
}

// The gain of 60 is counted 2 at a time: ten ticks fill level 3 from 80 to 100, the eleventh shows
// 2 of 150 on level 4, and nineteen more reach 40. The callback comes one tick after the target is
// first shown.
TEST_F(Hud, ExperienceCountCrossesALevelUp) {
    auto xp = WithXp::create();
    xp->setLevelXp(3, 80, 100);
    bool done = false;
    xp->animateGain(4, 40, 150, 60, [&] { done = true; });
    advance(50 * 10);
    EXPECT_EQ(xp->getShownState(), (WithXp::LevelXp{3, 100, 100}));
    // 249 is the width of a full bar, which stays on show for a tick before the level changes.
    EXPECT_EQ(xp->getFillWidth(), 249);
    advance(50);
    EXPECT_EQ(xp->getShownState(), (WithXp::LevelXp{4, 2, 150}));
    EXPECT_EQ(xp->getLevelText(), "4");
    advance(50 * 19);
    EXPECT_EQ(xp->getShownState(), (WithXp::LevelXp{4, 40, 150}));
    EXPECT_EQ(xp->getXpText(), "40 / 150");
    EXPECT_FALSE(done);
    advance(50);
    EXPECT_TRUE(done);
}

// Whole levels counted from 1 go from 4 to 5 and step over 4.5, so the count has to stop at its
// target and cannot wait for an exact match.
TEST_F(Hud, ExperienceCountToAFractionalLevelEndsOnItOnce) {
    auto xp = WithXp::create();
    xp->setLevelXp(1, 50, 100);
    int completed = 0;
    std::vector<double> levels;
    xp->animateGain(4.5, 30, 150, 500, [&] { ++completed; });
    // The limit of 400 ticks ends the loop even if the callback never comes, and the check below
    // then fails.
    for (int tick = 0; tick < 400 && completed == 0; ++tick) {
        advance(50);
        levels.push_back(xp->getShownState()->level);
    }
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(xp->getShownState(), (WithXp::LevelXp{4.5, 30, 150}));
    EXPECT_LE(*std::max_element(levels.begin(), levels.end()), 4.5) << "passed its target";
    // A timer left running after the completion would show itself in these two seconds.
    advance(2000);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(xp->getShownState(), (WithXp::LevelXp{4.5, 30, 150}));
}

TEST_F(Hud, ExperienceCountsThatCouldNeverEndShowTheTargetAtOnce) {
    struct Case {
        const char* what;
        double level, xp, xpMax, gained;
    };
    for (const Case& c : {Case{"no gain", 3, 90, 100, 0}, Case{"negative gain", 4, 10, 150, -5},
                          Case{"target below", 3, 50, 100, 20}}) {
        auto xp = WithXp::create();
        xp->setLevelXp(3, 80, 100);
        int completed = 0;
        // Counting up from 80 of 100 cannot end properly here: the gain is zero or negative, or
        // the target lies behind the start. The target is shown and the callback run inside the
        // call, before time moves.
        xp->animateGain(c.level, c.xp, c.xpMax, c.gained, [&] { ++completed; });
        EXPECT_EQ(completed, 1) << c.what;
        EXPECT_EQ(xp->getShownState(), (WithXp::LevelXp{c.level, c.xp, c.xpMax})) << c.what;
        advance(500);
        EXPECT_EQ(completed, 1) << c.what;
    }
    // A target that is no number ends at once too, instead of counting for ever.
    auto xp = WithXp::create();
    xp->setLevelXp(3, 80, 100);
    int completed = 0;
    // Ordered comparisons with NaN are false, so a count waiting to reach it would have no end.
    xp->animateGain(5, std::nan(""), 100, 20, [&] { ++completed; });
    EXPECT_EQ(completed, 1);
}

TEST_F(Hud, EmptyTotalsShowAnEmptyFill) {
    auto xp = WithXp::create({.showLevel = false});
    EXPECT_FALSE(xp->hasEmblem());
    // Zero of zero has no ratio; the fill must come out as 0.
    xp->setLevelXp(1, 0, 0);
    EXPECT_EQ(xp->getFillWidth(), 0);
    // Half of the full 249 is 124.5, of which the whole part is shown.
    xp->setLevelXp(1, 50, 100);
    EXPECT_EQ(xp->getFillWidth(), 124);

    auto levelOnly = WithXp::create({.showXp = false});
    levelOnly->setLevelXp(7, 0, 1);
    EXPECT_FALSE(levelOnly->hasBar());
    EXPECT_EQ(levelOnly->getLevelText(), "7");

    auto loading = game::view::element::LoadingBar::create();
    loading->setProgress(0, 0);
    EXPECT_EQ(loading->getFill()->shownWidth(), 0);
    loading->setProgress(1, 2);
    EXPECT_EQ(loading->getFill()->shownWidth(), 270);
    // A negative total gives an empty fill too, not a negative width.
    loading->setProgress(3, -1);
    EXPECT_EQ(loading->getFill()->shownWidth(), 0);
}

// The image hangs on the stage and not in the element. Removing the element would not take it
// along by itself, so the element has to remove it on a rebuild and on its own removal.
TEST_F(Hud, BackgroundAndStripLiveOutsideTheElement) {
    auto background = game::view::element::FullScreenImage::create();
    const nlohmann::json withEffect = {{"imageName", "game/assets/img/ui/content/background/citysubscreen.jpg"},
                                       {"effectName", "Default"}};
    background->init(withEffect);
    auto image = background->getImage();
    ASSERT_TRUE(image && background->getEffect());
    EXPECT_EQ(image->parent(), display().stage());
    EXPECT_EQ(background->numChildren(), 0);
    EXPECT_TRUE(background->isEqual(withEffect));
    // Equal options keep the existing image object.
    background->init(withEffect);
    EXPECT_EQ(background->getImage(), image);
    // Only the effect is dropped, yet that counts as a change and replaces the image as well.
    const nlohmann::json plain = {{"imageName", withEffect["imageName"]}};
    EXPECT_FALSE(background->isEqual(plain));
    background->init(plain);
    EXPECT_NE(background->getImage(), image);
    EXPECT_TRUE(image->isRemoved());
    EXPECT_EQ(background->getEffect(), nullptr);
    auto shown = background->getImage();
    background->removeSelf();
    EXPECT_TRUE(shown->isRemoved());

    auto strip = game::view::element::BottomBar::create();
    // Two calls in a row must leave a single strip, not stack a second one.
    strip->init(nullptr);
    strip->init(nullptr);
    EXPECT_EQ(strip->numChildren(), 1);
    EXPECT_EQ(strip->barInstance->y, 768 - 104);
}

TEST_F(FlyingGains, PremiumBuyButtonOpensThePremiumShopWithTheBarsCloseTarget) {
    auto app = game::Application::create();
    // Set before the press, because the shop is opened in the global application's view manager.
    core::gameApplication() = app;
    bar->init({{"premium", true}, {"close", "scrollListVertical.card.upgrade"}, {"shouldKeepOverlays", false}});
    auto buy = bar->resourceDisplayObjs["premium"]->getBuyButton();
    ASSERT_TRUE(buy);
    buy->triggerPressEvent();
    advance(600);
    auto shop = app->view->getScene("selection.shop.treasures");
    ASSERT_TRUE(shop);
    EXPECT_EQ(app->view->getCurrentSceneName(), "game.selection.shop.treasures");
    auto treasures = std::dynamic_pointer_cast<game::view::scene::Abstract>(shop);
    ASSERT_TRUE(treasures && treasures->getCloseButton());
    EXPECT_EQ(treasures->getSceneOptions()["close"], "scrollListVertical.card.upgrade");
    // The scenes are taken down while the global application is still set. Clearing it afterwards
    // keeps it from leaking into the next test.
    app->view->removeAllScenes();
    core::gameApplication() = nullptr;
}

}  // namespace
