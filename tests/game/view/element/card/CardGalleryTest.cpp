// The card gallery drawn headless by the real renderer and written as a PNG.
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

TEST(CardGalleryTest, RendersHeadlessToAPng) {
    const std::filesystem::path dataRoot = std::filesystem::temp_directory_path() / "orv-card-gallery";
    const std::string png = std::string(ORV_BINARY_DIR) + "/card_gallery.png";
    std::filesystem::remove(png);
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
        auto scene = core::ClassRegistry::instance().build<core::application::view::Scene>("dev.CardGallery");
        scene->enter();
        engine->scenes().gotoScene(scene->fullName());
        // Into the first half of the flips, where the fronts are squeezed.
        engine->runtime().advance(450);
        std::string error;
        ASSERT_TRUE(engine->saveScreenshot(png, &error)) << error;
    }
    std::filesystem::remove_all(dataRoot);

    SDL_Surface* shot = IMG_Load(png.c_str());
    ASSERT_NE(shot, nullptr) << IMG_GetError();
    ASSERT_EQ(shot->w, 1365);
    ASSERT_EQ(shot->h, 768);
    // The scene's background away from every element.
    const Pixel bg = pixelAt(shot, 1300, 20);
    EXPECT_NEAR(bg.r, 0.12 * 255, 3);
    EXPECT_NEAR(bg.b, 0.2 * 255, 3);
    // A flipping card is squeezed towards its centre line: its left edge shows the background.
    const Pixel edge = pixelAt(shot, 26, 170);
    EXPECT_NEAR(edge.r, 0.12 * 255, 3);
    // The card beside the flipping ones, which shows its back, covers its middle.
    const Pixel backMiddle = pixelAt(shot, 620 + 70, 80 + 90);
    EXPECT_FALSE(std::abs(backMiddle.r - bg.r) < 3 && std::abs(backMiddle.b - bg.b) < 3);
    SDL_FreeSurface(shot);
}

}  // namespace
