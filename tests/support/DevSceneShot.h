#pragma once
// Renders a development scene headless through the real engine and reads the PNG back, for the
// gallery tests.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "core/ClassRegistry.h"
#include "core/application/view/Scene.h"
#include "platform/engine/Engine.h"

namespace testsupport {

struct Pixel {
    int r = 0, g = 0, b = 0;
};

inline Pixel pixelAt(SDL_Surface* s, int x, int y) {
    Uint32 value = 0;
    const auto* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
    std::memcpy(&value, p, s->format->BytesPerPixel);
    Uint8 r, g, b;
    SDL_GetRGB(value, s->format, &r, &g, &b);
    return {r, g, b};
}

using SurfacePtr = std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)>;

// A 1365 x 768 headless engine on the manual clock, with the project's resources.
inline platform::EngineOptions headlessEngineOptions(const std::filesystem::path& dataRoot) {
    platform::EngineOptions o;
    o.headless = true;
    o.manualClock = true;
    o.windowWidth = 1365;
    o.windowHeight = 768;
    o.resourceDir = ORV_RESOURCE_DIR;
    o.dataRoot = dataRoot;
    o.audioDriver = "dummy";
    return o;
}

// Shows the registered scene `name`, runs `advanceMs` of manual time (then `afterShown`, if any, on
// the running engine), writes the screen to `png` and loads it. Fails the test (null) on any step;
// skips it where no headless GL context can be had.
inline SurfacePtr renderDevScene(const std::string& name, double advanceMs, const std::string& png,
                                 const std::function<void(platform::Engine&)>& afterShown = {}) {
    const auto dataRoot = std::filesystem::temp_directory_path() / ("orv-shot-" + std::to_string(::getpid()));
    std::filesystem::remove(png);
    {
        std::unique_ptr<platform::Engine> engine;
        try {
            engine = std::make_unique<platform::Engine>(headlessEngineOptions(dataRoot));
        } catch (const std::exception& e) {
            ADD_FAILURE() << "no headless GL here: " << e.what();
            return {nullptr, SDL_FreeSurface};
        }
        auto scene = core::ClassRegistry::instance().build<core::application::view::Scene>(name);
        scene->enter();
        engine->scenes().gotoScene(scene->fullName());
        engine->runtime().advance(advanceMs);
        if (afterShown) afterShown(*engine);
        std::string error;
        if (!engine->saveScreenshot(png, &error)) {
            ADD_FAILURE() << error;
            return {nullptr, SDL_FreeSurface};
        }
    }
    std::filesystem::remove_all(dataRoot);
    SurfacePtr shot(IMG_Load(png.c_str()), SDL_FreeSurface);
    if (!shot) ADD_FAILURE() << IMG_GetError();
    return shot;
}

}  // namespace testsupport
