#include "platform/engine/Engine.h"
#include "platform/runtime/TracedError.h"

#include <SDL.h>

#include "platform/system/TextField.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace platform {

namespace {
Engine* currentEngine = nullptr;
// The window's events come first in a frame; the stage is drawn after every other hook.
constexpr int PUMP_ORDER = -1000;
constexpr int RENDER_ORDER = 1'000'000;
}  // namespace

Engine::Engine(EngineOptions options) : options_(std::move(options)) {
    RuntimeOptions ro;
    ro.manualClock = options_.manualClock;
    runtime_ = std::make_unique<Runtime>(ro);

    if (options_.graphics) {
        GraphicsOptions go;
        go.headless = options_.headless;
        go.windowWidth = options_.windowWidth;
        go.windowHeight = options_.windowHeight;
        std::string error;
        renderer_ = Renderer::create(go, &error);
        if (!renderer_) throw std::runtime_error("no graphics: " + error);
    }

    DisplayOptions dopt;
    dopt.renderer = renderer_.get();
    dopt.screenWidth = renderer_ ? renderer_->windowWidth() : options_.windowWidth;
    dopt.screenHeight = renderer_ ? renderer_->windowHeight() : options_.windowHeight;
    dopt.baseDirectory = options_.resourceDir.string();
    display_ = std::make_unique<Display>(dopt);
    if (renderer_) renderer_->setDesignSize(static_cast<float>(display_->contentWidth()),
                                            static_cast<float>(display_->contentHeight()));
    scenes_ = std::make_unique<SceneManager>(*display_, *runtime_);
    files_ = std::make_unique<Files>(options_.resourceDir, options_.dataRoot);

    DeviceSettings ds = options_.device;
    if (ds.dataRoot.empty()) ds.dataRoot = options_.dataRoot;
    // A desktop with a window hands opened URLs to its own opener.
    if (renderer_ && !options_.headless) ds.launchUrls = true;
    device_ = std::make_unique<Device>(ds);

    AudioOptions ao;
    ao.driver = options_.audioDriver;
    ao.keepRecord = options_.keepAudioRecord;
    // With a renderer the device opens after the first drawn frame (or at the first load), so
    // that opening it does not delay that frame.
    ao.openLater = renderer_ != nullptr;
    audio_ = std::make_unique<Audio>(*runtime_, ao);
    alerts_ = std::make_unique<Alerts>(*display_, *runtime_);
    memory_ = std::make_unique<Memory>(renderer_.get());

    if (renderer_) {
        pumpHook_ = runtime_->addFrameHook(PUMP_ORDER, [this](double) { pumpEvents(); });
        renderHook_ = runtime_->addFrameHook(RENDER_ORDER, [this](double) { renderFrame(); });
    }
    previous_ = currentEngine;
    currentEngine = this;
}

Engine::~Engine() {
    if (pumpHook_) runtime_->removeFrameHook(pumpHook_);
    if (renderHook_) runtime_->removeFrameHook(renderHook_);
    // Scenes and display objects go before the renderer whose textures they hold.
    alerts_.reset();
    memory_.reset();
    audio_.reset();
    scenes_.reset();
    display_.reset();
    device_.reset();
    files_.reset();
    renderer_.reset();
    runtime_.reset();
    if (currentEngine == this) currentEngine = previous_;
}

Engine& Engine::current() {
    if (!currentEngine) throw LogicError("no engine");
    return *currentEngine;
}

bool Engine::exists() { return currentEngine != nullptr; }

void Engine::run(double limitMs) { runtime_->run(limitMs); }

void Engine::pumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) {
            // Closing the window ends the application: the exit event first, once.
            if (!runtime_->quitting()) runtime_->events().dispatchEvent({event::SYSTEM, {{"type", "applicationExit"}}});
            runtime_->quit();
            continue;
        }
        if (e.type == SDL_WINDOWEVENT) {
            // Only a minimise and the restore after it are a suspend and a resume; a restore from
            // maximised is neither.
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED && !minimized_) {
                minimized_ = true;
                runtime_->events().dispatchEvent({event::SYSTEM, {{"type", "applicationSuspend"}}});
            } else if ((e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_MAXIMIZED) &&
                       minimized_) {
                minimized_ = false;
                runtime_->events().dispatchEvent({event::SYSTEM, {{"type", "applicationResume"}}});
            }
            continue;
        }
        // The focused text field takes typing first.
        if (TextField::handleSdlEvent(e)) continue;
        display_->input().handleSdlEvent(e);
    }
}

void Engine::renderFrame() {
    if (!renderer_ || !presenting_) return;
    renderer_->setTime(static_cast<float>(runtime_->nowMs() / 1000.0));
    display_->renderFrame();
    if (!presentedOnce_) {
        presentedOnce_ = true;
        // The start-up benchmark waits for this line to time the first presented frame.
        if (std::getenv("ORV_REPORT_FIRST_FRAME")) {
            std::fputs("first frame presented\n", stderr);
            std::fflush(stderr);
        }
        renderer_->afterFirstFrame();
    }
    audio_->open();
}

bool Engine::saveScreenshot(const std::string& path, std::string* error) {
    if (!renderer_) {
        if (error) *error = "no renderer";
        return false;
    }
    renderer_->setTime(static_cast<float>(runtime_->nowMs() / 1000.0));
    renderer_->beginFrame();
    display_->draw(*renderer_);
    const int w = renderer_->windowWidth(), h = renderer_->windowHeight();
    std::vector<std::uint8_t> pixels = renderer_->readPixels(0, 0, w, h);
    renderer_->endFrame();
    if (!savePng(path, w, h, pixels)) {
        if (error) *error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace platform
