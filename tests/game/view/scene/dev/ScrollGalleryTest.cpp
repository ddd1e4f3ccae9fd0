// The scroll gallery drawn headless by the real renderer, before and after a drag, as PNGs.
#include <gtest/gtest.h>

#include "support/DevSceneShot.h"

namespace {

using testsupport::pixelAt;

TEST(ScrollGalleryTest, RendersHeadlessToAPng) {
    testsupport::DevSceneRun run;
    run.show("dev.ScrollGallery");
    run.runtime().advance(700);  // the list's first scroll and the paged list's neighbours
    auto shot = run.shot(std::string(ORV_BINARY_DIR) + "/scroll_gallery.png");
    ASSERT_TRUE(shot);
    ASSERT_EQ(shot->w, 1365);
    ASSERT_EQ(shot->h, 768);
    // The first tile of the list is loaded: its bluish face shows at the top left of the list.
    const auto tile = pixelAt(shot.get(), 40, 160);
    EXPECT_GT(tile.b, tile.r + 40);
    // The pan-and-zoom view shows its green grid.
    const auto grid = pixelAt(shot.get(), 620, 185);
    EXPECT_GT(grid.g, grid.r + 20);
    EXPECT_GT(grid.g, grid.b + 20);
    // The background away from every widget.
    const auto bg = pixelAt(shot.get(), 1300, 20);
    EXPECT_NEAR(bg.r, 0.17 * 255, 3);
    EXPECT_NEAR(bg.b, 0.24 * 255, 3);

    // A drag that starts on a tile scrolls the list; the rows that come into view are built.
    auto& input = run.engine().display().input();
    input.injectTouch("began", 250, 650);
    for (int y = 630; y >= 90; y -= 30) {
        input.injectTouch("moved", 250, y);
        run.runtime().advanceFrames(1);
    }
    input.injectTouch("ended", 250, 90);
    run.runtime().advance(3000);
    auto scrolled = run.shot(std::string(ORV_BINARY_DIR) + "/scroll_gallery_scrolled.png");
    ASSERT_TRUE(scrolled);
    // The list has moved: the place of tile 1 now shows another tile's face, not the list's dark
    // ground (the gap between rows) and not an unbuilt tile.
    const auto after = pixelAt(scrolled.get(), 40, 160);
    EXPECT_GT(after.r + after.g + after.b, 200);
    EXPECT_NE(after.r, tile.r) << "the tile under this point changed";
}

}  // namespace
