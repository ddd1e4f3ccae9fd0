#pragma once
// A headless engine that shows development scenes and writes the screen to PNGs, for the gallery
// tests.
#include <gtest/gtest.h>

#include <SDL_image.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "core/ClassRegistry.h"
#include "core/application/view/Scene.h"
#include "platform/display/Image.h"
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

// A headless engine (1365 x 768 unless told) on the manual clock with the project's resources and a
// data root of its own, removed at the end.
class DevSceneRun {
public:
    explicit DevSceneRun(int width = 1365)
        : dataRoot_(std::filesystem::temp_directory_path() / ("orv-devscene-" + std::to_string(::getpid()))) {
        platform::EngineOptions o;
        o.headless = true;
        o.manualClock = true;
        o.windowWidth = width;
        o.windowHeight = 768;
        o.resourceDir = ORV_RESOURCE_DIR;
        o.dataRoot = dataRoot_;
        o.audioDriver = "dummy";
        engine_ = std::make_unique<platform::Engine>(o);
    }
    ~DevSceneRun() {
        engine_.reset();
        std::filesystem::remove_all(dataRoot_);
    }
    DevSceneRun(const DevSceneRun&) = delete;
    DevSceneRun& operator=(const DevSceneRun&) = delete;

    platform::Engine& engine() { return *engine_; }
    platform::Runtime& runtime() { return engine_->runtime(); }

    // Builds the registered scene and shows it.
    void show(const std::string& name) {
        auto scene = core::ClassRegistry::instance().build<core::application::view::Scene>(name);
        scene->enter();
        engine_->scenes().gotoScene(scene->fullName());
    }

    // Writes the screen to `png` and reads it back; null (and a failure) when either step fails.
    SurfacePtr shot(const std::string& png) {
        std::filesystem::remove(png);
        std::string error;
        if (!engine_->saveScreenshot(png, &error)) {
            ADD_FAILURE() << error;
            return {nullptr, SDL_FreeSurface};
        }
        SurfacePtr surface(IMG_Load(png.c_str()), SDL_FreeSurface);
        if (!surface) ADD_FAILURE() << png << ": " << IMG_GetError();
        return surface;
    }

    // The files under `prefix` that images on the stage asked for and drew as labelled placeholders
    // (their file is missing), after at least one drawn frame.
    std::set<std::string> missingImages(const std::string& prefix) {
        std::set<std::string> missing;
        std::function<void(const platform::DisplayObjectPtr&)> walk = [&](const platform::DisplayObjectPtr& o) {
            if (auto image = std::dynamic_pointer_cast<platform::Image>(o))
                if (image->isPlaceholder() && image->filePath().rfind(prefix, 0) == 0) missing.insert(image->filePath());
            if (auto group = std::dynamic_pointer_cast<platform::Group>(o))
                for (const auto& child : group->children()) walk(child);
        };
        walk(engine_->display().stage());
        return missing;
    }

private:
    std::filesystem::path dataRoot_;
    std::unique_ptr<platform::Engine> engine_;
};

}  // namespace testsupport
