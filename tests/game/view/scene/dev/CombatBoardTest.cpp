// The combat board drawn headless by the real renderer at both screen widths and written as PNGs.
#include <gtest/gtest.h>

#include <cstdlib>

#include "support/DevSceneShot.h"

namespace {

using testsupport::pixelAt;

bool isBackground(const testsupport::Pixel& p) {
    return std::abs(p.r - 0.16 * 255) < 4 && std::abs(p.g - 0.1 * 255) < 4 && std::abs(p.b - 0.08 * 255) < 4;
}

TEST(CombatBoardTest, RendersHeadlessAtBothWidths) {
    for (int width : {1024, 1365}) {
        testsupport::DevSceneRun run(width);
        run.show("dev.CombatBoard");
        run.runtime().advance(700);
        auto shot = run.shot(std::string(ORV_BINARY_DIR) + "/combat_board_" + std::to_string(width) + ".png");
        ASSERT_TRUE(shot);
        ASSERT_EQ(shot->w, width);
        const int left = width / 2 - 512;
        // Beside the combat area on the wide screen, and between the field rows and the avatars.
        EXPECT_TRUE(isBackground(pixelAt(shot.get(), 4, 300))) << width;
        // The middle of the own field 1 (ready card) and of the opponent's field 2 show a card.
        EXPECT_FALSE(isBackground(pixelAt(shot.get(), left + 52 + 72, 344 + 98))) << width;
        EXPECT_FALSE(isBackground(pixelAt(shot.get(), left + 216 + 72, 128 + 98))) << width;
        // No image of the board asks for an id-less file name.
        for (const auto& path : run.missingImages("game/assets/img/card/compact/"))
            EXPECT_EQ(path.find("invalid"), std::string::npos) << path;
    }
}

TEST(CombatBoardTest, TheOpenEmoteMenuDarkensTheScreenLeftOfItsDropDown) {
    testsupport::DevSceneRun run;
    run.show("dev.CombatBoardEmotes");
    run.runtime().advance(700);
    auto shot = run.shot(std::string(ORV_BINARY_DIR) + "/combat_board_emotes.png");
    ASSERT_TRUE(shot);
    const auto blackout = pixelAt(shot.get(), 4, 300);
    EXPECT_LT(blackout.r + blackout.g + blackout.b, 15) << "the board alone is 87";
    // The drop-down stands at the screen centre x - 500, 50 points above the middle.
    EXPECT_FALSE(isBackground(pixelAt(shot.get(), 1365 / 2 - 500 + 160, 384 - 50)));
    // Far right of the gradient the board shows through.
    EXPECT_TRUE(isBackground(pixelAt(shot.get(), 1360, 700)));
}

}  // namespace
