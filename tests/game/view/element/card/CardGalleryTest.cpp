// The card gallery drawn headless by the real renderer and written as a PNG.
#include <gtest/gtest.h>

#include <cstdlib>

#include "support/DevSceneShot.h"

namespace {

using testsupport::pixelAt;

TEST(CardGalleryTest, RendersHeadlessToAPng) {
    testsupport::DevSceneRun run;
    run.show("dev.CardGallery");
    // Into the first half of the flips, where the fronts are squeezed.
    run.runtime().advance(450);
    auto shot = run.shot(std::string(ORV_BINARY_DIR) + "/card_gallery.png");
    ASSERT_TRUE(shot);
    ASSERT_EQ(shot->w, 1365);
    ASSERT_EQ(shot->h, 768);
    // The scene's background away from every element.
    const auto bg = pixelAt(shot.get(), 1300, 20);
    EXPECT_NEAR(bg.r, 0.12 * 255, 3);
    EXPECT_NEAR(bg.b, 0.2 * 255, 3);
    // A flipping card is squeezed towards its centre line: its left edge shows the background.
    const auto edge = pixelAt(shot.get(), 26, 170);
    EXPECT_NEAR(edge.r, 0.12 * 255, 3);
    // The card beside the flipping ones, which shows its back, covers its middle.
    const auto backMiddle = pixelAt(shot.get(), 620 + 70, 80 + 90);
    EXPECT_FALSE(std::abs(backMiddle.r - bg.r) < 3 && std::abs(backMiddle.b - bg.b) < 3);
}

}  // namespace
