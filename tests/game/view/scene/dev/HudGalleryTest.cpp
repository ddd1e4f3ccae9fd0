// The HUD gallery and each general dialog over it, drawn headless by the real renderer into PNGs.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cstring>
#include <filesystem>

#include "core/ClassRegistry.h"
#include "core/application/view/Manager.h"
#include "game/Application.h"
#include "game/view/scene/dev/HudGallery.h"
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

TEST(HudGalleryTest, RendersTheHudAndEachGeneralDialogHeadless) {
    const std::filesystem::path dataRoot = std::filesystem::temp_directory_path() / "orv-hud-gallery";
    const std::string dir = std::string(ORV_BINARY_DIR) + "/hud_gallery";
    std::filesystem::create_directories(dir);
    std::vector<std::string> shots;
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
        auto app = game::Application::create();
        core::gameApplication() = app;
        auto scene = core::ClassRegistry::instance().build<core::application::view::Scene>("dev.HudGallery");
        scene->enter();
        engine->scenes().gotoScene(scene->fullName());
        engine->runtime().advanceFrames(3);
        std::string error;
        shots.push_back(dir + "/hud.png");
        ASSERT_TRUE(engine->saveScreenshot(shots.back(), &error)) << error;
        for (const auto& name : game::view::scene::dev::HudGallery::dialogNames()) {
            ASSERT_TRUE(game::view::scene::dev::HudGallery::openDialog(name));
            engine->runtime().advance(600);
            engine->runtime().advanceFrames(2);
            shots.push_back(dir + "/" + name + ".png");
            ASSERT_TRUE(engine->saveScreenshot(shots.back(), &error)) << error;
            app->view->hideOverlay({.time = 0});
            engine->runtime().advance(600);
        }
        core::gameApplication() = nullptr;
        app.reset();
    }
    std::filesystem::remove_all(dataRoot);

    SDL_Surface* hud = IMG_Load(shots[0].c_str());
    ASSERT_NE(hud, nullptr) << IMG_GetError();
    ASSERT_EQ(hud->w, 1365);
    // The gallery's backdrop away from every element.
    const Pixel backdrop = pixelAt(hud, 700, 470);
    EXPECT_NEAR(backdrop.r, 0.16 * 255, 3);
    EXPECT_NEAR(backdrop.b, 0.28 * 255, 3);
    for (std::size_t i = 1; i < shots.size(); ++i) {
        SDL_Surface* shot = IMG_Load(shots[i].c_str());
        ASSERT_NE(shot, nullptr) << shots[i];
        // Over the blurred, dimmed screen the backdrop point no longer shows the plain backdrop
        // everywhere: the dialog's picture differs from the gallery's.
        bool differs = false;
        for (int y = 300; y < 470 && !differs; y += 10)
            for (int x = 500; x < 860 && !differs; x += 10) {
                const Pixel a = pixelAt(hud, x, y), b = pixelAt(shot, x, y);
                differs = std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 30;
            }
        EXPECT_TRUE(differs) << shots[i];
        SDL_FreeSurface(shot);
    }
    SDL_FreeSurface(hud);
}

}  // namespace
