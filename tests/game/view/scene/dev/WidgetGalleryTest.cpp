// The widget gallery drawn headless by the real renderer and written as a PNG.
#include <gtest/gtest.h>

#include <SDL_image.h>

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

TEST(WidgetGalleryTest, RendersHeadlessToAPng) {
    const std::filesystem::path dataRoot = std::filesystem::temp_directory_path() / "orv-widget-gallery";
    const std::string png = std::string(ORV_BINARY_DIR) + "/widget_gallery.png";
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
        auto scene = core::ClassRegistry::instance().build<core::application::view::Scene>("dev.WidgetGallery");
        scene->enter();
        engine->scenes().gotoScene(scene->fullName());
        engine->runtime().advanceFrames(3);
        std::string error;
        ASSERT_TRUE(engine->saveScreenshot(png, &error)) << error;
    }
    std::filesystem::remove_all(dataRoot);

    SDL_Surface* shot = IMG_Load(png.c_str());
    ASSERT_NE(shot, nullptr) << IMG_GetError();
    ASSERT_EQ(shot->w, 1365);
    ASSERT_EQ(shot->h, 768);
    // The first text button (green frame at 20, 60, 258 x 76): its left part is green.
    const Pixel green = pixelAt(shot, 30, 110);
    EXPECT_GT(green.g, green.r + 30);
    EXPECT_GT(green.g, green.b + 30);
    // The background of the scene away from every widget.
    const Pixel bg = pixelAt(shot, 700, 20);
    EXPECT_NEAR(bg.r, 0.17 * 255, 3);
    EXPECT_NEAR(bg.b, 0.24 * 255, 3);
    // The red middle button is red.
    const Pixel red = pixelAt(shot, 20 + 2 * 270 + 10, 110);
    EXPECT_GT(red.r, red.g + 40);
    SDL_FreeSurface(shot);
}

}  // namespace
