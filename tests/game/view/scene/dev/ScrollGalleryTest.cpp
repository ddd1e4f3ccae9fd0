// The scroll gallery drawn headless by the real renderer and written as a PNG.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cstring>
#include <filesystem>

#include "core/ClassRegistry.h"
#include "core/application/view/Scene.h"
#include "platform/engine/Engine.h"

namespace {

struct Pixel {
    int r, g, b;
};

Pixel pixelAt(SDL_Surface* s, int x, int y) {
    Uint32 value = 0;
    const auto* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
    std::memcpy(&value, p, s->format->BytesPerPixel);
    Uint8 r, g, b;
    SDL_GetRGB(value, s->format, &r, &g, &b);
    return {r, g, b};
}

TEST(ScrollGalleryTest, RendersHeadlessToAPng) {
    const std::filesystem::path dataRoot = std::filesystem::temp_directory_path() / "orv-scroll-gallery";
    const std::string png = std::string(ORV_BINARY_DIR) + "/scroll_gallery.png";
    const std::string scrolledPng = std::string(ORV_BINARY_DIR) + "/scroll_gallery_scrolled.png";
    std::filesystem::remove(png);
    std::filesystem::remove(scrolledPng);
    {
        platform::EngineOptions o;
        o.headless = true;
        o.manualClock = true;
        o.windowWidth = 1365;
        o.windowHeight = 768;
        o.resourceDir = ORV_RESOURCE_DIR;
        o.dataRoot = dataRoot;
        o.audioDriver = "dummy";
        std::unique_ptr<platform::Engine> engine;
        try {
            engine = std::make_unique<platform::Engine>(o);
        } catch (const std::exception& e) {
            GTEST_SKIP() << "no headless GL here: " << e.what();
        }
        auto scene = core::ClassRegistry::instance().build<core::application::view::Scene>("dev.ScrollGallery");
        scene->enter();
        engine->scenes().gotoScene(scene->fullName());
        engine->runtime().advance(700);  // the list's first scroll and the paged list's neighbours
        std::string error;
        ASSERT_TRUE(engine->saveScreenshot(png, &error)) << error;

        // A drag that starts on a tile scrolls the list; the rows that come into view are built.
        auto& input = engine->display().input();
        input.injectTouch("began", 250, 650);
        for (int y = 630; y >= 90; y -= 30) {
            input.injectTouch("moved", 250, y);
            engine->runtime().advanceFrames(1);
        }
        input.injectTouch("ended", 250, 90);
        engine->runtime().advance(3000);
        ASSERT_TRUE(engine->saveScreenshot(scrolledPng, &error)) << error;
    }
    std::filesystem::remove_all(dataRoot);

    SDL_Surface* shot = IMG_Load(png.c_str());
    ASSERT_NE(shot, nullptr) << IMG_GetError();
    ASSERT_EQ(shot->w, 1365);
    ASSERT_EQ(shot->h, 768);
    // The first tile of the list is loaded: its bluish face shows at the top left of the list.
    const Pixel tile = pixelAt(shot, 40, 160);
    EXPECT_GT(tile.b, tile.r + 40);
    // The pan-and-zoom view shows its green grid.
    const Pixel grid = pixelAt(shot, 620, 185);
    EXPECT_GT(grid.g, grid.r + 20);
    EXPECT_GT(grid.g, grid.b + 20);
    // The background away from every widget.
    const Pixel bg = pixelAt(shot, 1300, 20);
    EXPECT_NEAR(bg.r, 0.17 * 255, 3);
    EXPECT_NEAR(bg.b, 0.24 * 255, 3);
    SDL_FreeSurface(shot);

    SDL_Surface* scrolled = IMG_Load(scrolledPng.c_str());
    ASSERT_NE(scrolled, nullptr) << IMG_GetError();
    // The list has moved: the place of tile 1 now shows another tile's face, not the list's dark
    // ground (the gap between rows) and not an unbuilt tile.
    const Pixel after = pixelAt(scrolled, 40, 160);
    EXPECT_GT(after.r + after.g + after.b, 200);
    EXPECT_NE(after.r, tile.r) << "the tile under this point changed";
    SDL_FreeSurface(scrolled);
}

}  // namespace
