// The widget gallery drawn headless by the real renderer and written as a PNG.
#include <gtest/gtest.h>

#include "support/DevSceneShot.h"

namespace {

using testsupport::pixelAt;

TEST(WidgetGalleryTest, RendersHeadlessToAPng) {
    testsupport::DevSceneRun run;
    run.show("dev.WidgetGallery");
    run.runtime().advanceFrames(3);
    auto shot = run.shot(std::string(ORV_BINARY_DIR) + "/widget_gallery.png");
    ASSERT_TRUE(shot);
    ASSERT_EQ(shot->w, 1365);
    ASSERT_EQ(shot->h, 768);
    // The first text button (green frame at 20, 60, 258 x 76): its left part is green.
    const auto green = pixelAt(shot.get(), 30, 110);
    EXPECT_GT(green.g, green.r + 30);
    EXPECT_GT(green.g, green.b + 30);
    // The background of the scene away from every widget.
    const auto bg = pixelAt(shot.get(), 700, 20);
    EXPECT_NEAR(bg.r, 0.17 * 255, 3);
    EXPECT_NEAR(bg.b, 0.24 * 255, 3);
    // The red middle button is red.
    const auto red = pixelAt(shot.get(), 20 + 2 * 270 + 10, 110);
    EXPECT_GT(red.r, red.g + 40);
    // The input line's three-slice frame (900, 262, 300 x 37) is light inside, in its caps and its
    // middle, so that the black text typed into it reads.
    for (const int x : {915, 1050, 1185}) {
        const auto inside = pixelAt(shot.get(), x, 262 + 18);
        EXPECT_GT(0.299 * inside.r + 0.587 * inside.g + 0.114 * inside.b, 180) << x;
    }
    // Every piece of UI art the widgets ask for exists.
    EXPECT_EQ(run.missingImages("game/assets/img/ui/"), std::set<std::string>{});
}

}  // namespace
