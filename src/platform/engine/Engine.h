#pragma once
// The whole platform in one object: the runtime, the renderer (none in logic-only use), the
// display with its stage and input, the scene manager, files, device and audio. It pumps the
// window system's events each frame and renders the stage after every frame's hooks.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/display/Display.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene/SceneManager.h"
#include "platform/system/Alerts.h"
#include "platform/system/Audio.h"
#include "platform/system/Device.h"
#include "platform/system/Files.h"
#include "platform/system/Memory.h"

namespace platform {

struct EngineOptions {
    bool graphics = true;       // false: no window, no GL (logic only)
    bool headless = false;      // offscreen video driver
    bool manualClock = false;   // tests drive time with advance()
    int windowWidth = 1365;     // pixels
    int windowHeight = 768;
    std::filesystem::path resourceDir = ".";
    std::filesystem::path dataRoot = ".";
    std::string audioDriver;    // "dummy" in tests; empty: SDL's choice
    bool keepAudioRecord = false;
    DeviceSettings device;      // dataRoot defaults to the engine's
};

class Engine {
public:
    // Throws std::runtime_error when graphics are asked for and no GL context can be had.
    explicit Engine(EngineOptions options);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& current();
    static bool exists();

    Runtime& runtime() { return *runtime_; }
    Renderer* renderer() { return renderer_.get(); }
    Display& display() { return *display_; }
    SceneManager& scenes() { return *scenes_; }
    Files& files() { return *files_; }
    Device& device() { return *device_; }
    Audio& audio() { return *audio_; }
    Alerts& alerts() { return *alerts_; }
    Memory& memory() { return *memory_; }
    const EngineOptions& options() const { return options_; }

    // Real clock: frames until quit or the limit (ms; < 0 none). A window close or an exit
    // request quits.
    void run(double limitMs = -1);

    // Draws the stage once more and writes the window's pixels as a PNG. False without a
    // renderer or when the file cannot be written (the reason in `error`).
    bool saveScreenshot(const std::string& path, std::string* error = nullptr);
    // Whether frames render the stage (on at first). Off, the clock, timers, transitions and the
    // frame hooks run as before and only the drawing is left out; a screenshot still draws.
    void setPresenting(bool on) { presenting_ = on; }
    bool presenting() const { return presenting_; }

private:
    void pumpEvents();
    void renderFrame();

    EngineOptions options_;
    bool minimized_ = false;  // the window is minimised: the application is suspended
    bool presenting_ = true;
    bool presentedOnce_ = false;  // the first frame was drawn
    std::unique_ptr<Runtime> runtime_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<Display> display_;
    std::unique_ptr<SceneManager> scenes_;
    std::unique_ptr<Files> files_;
    std::unique_ptr<Device> device_;
    std::unique_ptr<Audio> audio_;
    std::unique_ptr<Alerts> alerts_;
    std::unique_ptr<Memory> memory_;
    Runtime::HookId pumpHook_ = 0, renderHook_ = 0;
    Engine* previous_ = nullptr;
};

}  // namespace platform
