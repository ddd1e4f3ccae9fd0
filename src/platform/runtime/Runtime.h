#pragma once
// The one-threaded runtime: clock, timers, transitions, the event dispatcher, frame hooks and
// the guard around every callback. The display, render, scene and network layers plug into it
// through frame hooks and pollers; it knows nothing of them.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/Clock.h"
#include "platform/runtime/Events.h"
#include "platform/runtime/Timers.h"
#include "platform/runtime/Transitions.h"

namespace platform {

struct RuntimeOptions {
    bool manualClock = false;  // tests: time moves only through advance()/advanceFrames()
    int framesPerSecond = 30;
};

class Runtime {
public:
    explicit Runtime(RuntimeOptions options = {});
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The runtime most recently constructed and not yet destroyed. Throws if there is none.
    static Runtime& current();
    static bool exists();

    Clock& clock();
    ManualClock* manualClock();  // null with a real clock
    double nowMs() const;        // milliseconds since the runtime started
    std::int64_t epochSeconds() const;
    double frameIntervalMs() const;

    Timers& timers();
    Transitions& transitions();
    EventDispatcher& events();

    // Called once per frame, in ascending order of `order`, after timers and transitions stepped.
    // Layers register: pollers (network), input delivery, "enterFrame" listeners, rendering.
    using HookId = std::uint64_t;
    HookId addFrameHook(int order, std::function<void(double frameTimeMs)> hook);
    void removeFrameHook(HookId id);

    // Manual clock: move time forward, firing timers and transitions at their exact times and
    // running one frame at each frame boundary crossed.
    void advance(double ms);
    void advanceFrames(int n);
    // One pass of the loop at the current time (timers due, transitions, frame hooks).
    void step();

    // Real clock: run frames at the frame rate until quit() or the time limit (ms, <0 none).
    void run(double limitMs = -1);
    void quit();
    bool quitting() const;

    // Runs fn inside the guard: an exception is reported as an "unhandledError" event
    // (message and stack trace) and swallowed, so the loop goes on. Returns false when fn threw.
    bool guard(const std::function<void()>& fn, const char* where = "callback");

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Shorthand for Runtime::current().
inline Runtime& runtime() { return Runtime::current(); }

}  // namespace platform
