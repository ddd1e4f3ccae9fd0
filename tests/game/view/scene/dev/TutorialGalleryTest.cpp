// A tutorial step drawn headless by the real renderer: the screen dimmed, the highlighted card and
// the clickable button undimmed above it, and the text box readable.
#include <gtest/gtest.h>

#include "support/DevSceneShot.h"

namespace {

using testsupport::pixelAt;

double luminance(const testsupport::Pixel& p) { return 0.299 * p.r + 0.587 * p.g + 0.114 * p.b; }

TEST(TutorialGalleryTest, AStepDimsTheScreenAndShowsItsLiftedObjectsAndTextBox) {
    testsupport::DevSceneRun run;
    run.show("dev.TutorialGallery");
    run.runtime().advance(1000);
    run.runtime().advanceFrames(2);
    auto shot = run.shot(std::string(ORV_BINARY_DIR) + "/tutorial_gallery.png");
    ASSERT_TRUE(shot);
    // The backdrop (0.22, 0.3, 0.24) under the dimming at alpha 0.53.
    const auto dimmed = pixelAt(shot.get(), 200, 300);
    EXPECT_NEAR(dimmed.g, 0.3 * 0.47 * 255, 4);
    // Card 1 is dimmed, card 2 (highlighted) is not.
    const auto first = pixelAt(shot.get(), 100, 560), second = pixelAt(shot.get(), 290, 560);
    EXPECT_NEAR(first.r, 0.55 * 0.47 * 255, 4);
    EXPECT_NEAR(second.r, 0.63 * 255, 4);
    // The clickable button keeps its green.
    const auto button = pixelAt(shot.get(), 440, 700);
    EXPECT_GT(button.g, button.r + 30);
    // The text box at the top right is light, and its text dark on it.
    const auto paper = pixelAt(shot.get(), 1250, 200);
    EXPECT_GT(luminance(paper), 180);
    int dark = 0;
    for (int x = 566; x < 1000; x += 2)
        if (luminance(pixelAt(shot.get(), x, 80)) < 100) ++dark;
    EXPECT_GT(dark, 10) << "the first line of text";
}

}  // namespace
