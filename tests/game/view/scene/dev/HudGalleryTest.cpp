// The HUD gallery and each general dialog over it, drawn headless by the real renderer into PNGs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "core/application/view/Manager.h"
#include "game/Application.h"
#include "game/view/scene/dev/HudGallery.h"
#include "support/DevSceneShot.h"

namespace {

using testsupport::pixelAt;
using game::view::scene::dev::HudGallery;

TEST(HudGalleryTest, RendersTheHudAndEachGeneralDialogHeadless) {
    const std::string dir = std::string(ORV_BINARY_DIR) + "/hud_gallery";
    std::filesystem::create_directories(dir);
    testsupport::DevSceneRun run;
    auto app = game::Application::create();
    core::gameApplication() = app;
    run.show("dev.HudGallery");
    run.runtime().advanceFrames(3);
    auto hud = run.shot(dir + "/hud.png");
    ASSERT_TRUE(hud);
    ASSERT_EQ(hud->w, 1365);
    // The gallery's backdrop away from every element.
    const auto backdrop = pixelAt(hud.get(), 700, 470);
    EXPECT_NEAR(backdrop.r, 0.16 * 255, 3);
    EXPECT_NEAR(backdrop.b, 0.28 * 255, 3);
    EXPECT_EQ(run.missingImages("game/assets/img/ui/"), std::set<std::string>{});

    for (const auto& name : HudGallery::dialogNames()) {
        ASSERT_TRUE(HudGallery::openDialog(name));
        run.runtime().advance(600);
        run.runtime().advanceFrames(2);
        auto shot = run.shot(dir + "/" + name + ".png");
        ASSERT_TRUE(shot) << name;
        // Over the blurred, dimmed screen the dialog's picture differs from the gallery's.
        bool differs = false;
        for (int y = 300; y < 470 && !differs; y += 10)
            for (int x = 500; x < 860 && !differs; x += 10) {
                const auto a = pixelAt(hud.get(), x, y), b = pixelAt(shot.get(), x, y);
                differs = std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 30;
            }
        EXPECT_TRUE(differs) << name;
        app->view->hideOverlay({.time = 0});
        run.runtime().advance(600);
    }
    core::gameApplication() = nullptr;
}

}  // namespace
