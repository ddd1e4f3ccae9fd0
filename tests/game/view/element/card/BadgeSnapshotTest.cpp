// A value badge built as a snapshot, drawn by the real renderer headless: its image switch
// cross-fades into the snapshot and ends on the new image.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "core/AssetLoader.h"
#include "game/view/element/card/component/AbstractValue.h"
#include "support/DevSceneShot.h"

namespace {

namespace component = game::view::element::card::component;

class BadgeSnapshotTest : public ::testing::Test {
protected:
    // Images load through the asset loader, here from a resource directory of the test's own.
    void SetUp() override {
        std::filesystem::create_directories(resources);
        core::AssetLoader::install({.resourceDirectory = resources, .cachesDirectory = resources});
    }
    std::string solidPng(const std::string& name, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        std::vector<std::uint8_t> px(16 * 16 * 4);
        for (std::size_t i = 0; i < px.size(); i += 4) px[i] = r, px[i + 1] = g, px[i + 2] = b, px[i + 3] = 255;
        EXPECT_TRUE(platform::savePng((resources / name).string(), 16, 16, px));
        return name;
    }
    void TearDown() override {
        core::AssetLoader::install({});
        std::filesystem::remove_all(resources);
    }
    // The drawn colour at a design point (the design area is the window here).
    std::array<int, 3> pixel(int x, int y) {
        auto& r = *run.engine().renderer();
        r.beginFrame();
        run.engine().display().draw(r);
        auto p = r.readPixels(x, y, 1, 1);
        r.endFrame();
        return {p[0], p[1], p[2]};
    }

    testsupport::DevSceneRun run;
    std::filesystem::path resources =
        std::filesystem::path(::testing::TempDir()) / ("orv-badge-" + std::to_string(::getpid()));
};

TEST_F(BadgeSnapshotTest, TheCrossFadedImageShowsOnceTheFadeIsOver) {
    component::AbstractValueOptions o;
    o.snapshot = true;
    o.imageActive = solidPng("active.png", 255, 0, 0);
    o.imageInactive = solidPng("inactive.png", 0, 0, 255);
    o.width = 60;
    o.height = 60;
    auto badge = component::AbstractValue::create(o);
    badge->x = badge->y = 100;
    ASSERT_TRUE(badge->isSnapshot());
    run.runtime().advanceFrames(2);
    auto before = pixel(105, 105);  // a corner, away from the number
    EXPECT_GT(before[0], 200);
    EXPECT_LT(before[2], 50);

    badge->deactivate();
    run.runtime().advance(component::AbstractValue::IMAGE_FADE_MS / 2);
    auto half = pixel(105, 105);
    EXPECT_GT(half[2], 50) << "the new image fades in";
    EXPECT_GT(half[0], 50) << "over the old one";
    run.runtime().advance(component::AbstractValue::IMAGE_FADE_MS / 2 + 100);
    auto after = pixel(105, 105);
    EXPECT_LT(after[0], 30);
    EXPECT_GT(after[2], 200);
    badge->removeSelf();
}

}  // namespace
