// Animator layouts drawn headless by the real renderer and written as PNGs.
#include <gtest/gtest.h>

#include <cstdlib>

#include "support/DevSceneShot.h"

namespace {

using testsupport::Pixel;
using testsupport::pixelAt;

bool same(const Pixel& a, const Pixel& b) {
    return std::abs(a.r - b.r) < 4 && std::abs(a.g - b.g) < 4 && std::abs(a.b - b.b) < 4;
}

testsupport::SurfacePtr render(testsupport::DevSceneRun& run, const std::string& scene, const std::string& png) {
    run.show("dev.animator." + scene);
    run.runtime().advance(3000);
    auto shot = run.shot(std::string(ORV_BINARY_DIR) + "/" + png);
    if (shot) {
        EXPECT_EQ(shot->w, 1365);
        EXPECT_EQ(shot->h, 768);
    }
    return shot;
}

TEST(AnimatorLayoutSceneTest, SplashShowsTheStartButtonAndTheBetaGroupTurnsTheLoginOff) {
    testsupport::DevSceneRun run;
    auto shot = render(run, "SplashNew", "animator_splash_new.png");
    ASSERT_TRUE(shot);
    // The start button (faded in) is green; the login button, deactivated by "beta", is grey.
    const auto start = pixelAt(shot.get(), 610, 525);
    EXPECT_GT(start.g, start.r + 30);
    const auto login = pixelAt(shot.get(), 610, 615);
    EXPECT_LT(std::abs(login.g - login.r), 40);
    EXPECT_FALSE(same(start, login));
}

TEST(AnimatorLayoutSceneTest, BattleResultLightsTheStarsItsGroupNames) {
    testsupport::DevSceneRun run;
    auto shot = render(run, "BattleResult", "animator_battle_result.png");
    ASSERT_TRUE(shot);
    // "3star" started through startEffectGroup: the third star is as bright as the first.
    const auto first = pixelAt(shot.get(), 565, 178);
    const auto third = pixelAt(shot.get(), 725, 178);
    const auto shade = pixelAt(shot.get(), 100, 700);
    EXPECT_TRUE(same(first, third));
    EXPECT_FALSE(same(first, shade));
    // The banner lies over the top centre.
    EXPECT_FALSE(same(pixelAt(shot.get(), 450, 50), shade));
}

TEST(AnimatorLayoutSceneTest, OrbBarShowsFilledOrbsThenTheLevelEmblemThenEmptyOrbs) {
    testsupport::DevSceneRun run;
    auto shot = render(run, "OrbBar", "animator_orb_bar.png");
    ASSERT_TRUE(shot);
    const auto background = pixelAt(shot.get(), 100, 100);
    const auto orb = pixelAt(shot.get(), 290, 305);         // first filled orb, faded in
    const auto emblem = pixelAt(shot.get(), 468, 305);      // the next-level emblem
    const auto empty = pixelAt(shot.get(), 760, 305);       // the last empty orb
    EXPECT_FALSE(same(orb, background));
    EXPECT_FALSE(same(emblem, orb));
    EXPECT_FALSE(same(empty, background));
}

}  // namespace
