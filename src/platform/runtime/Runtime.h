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
    ~Runtime();  // drops pending timers, transitions, hooks and listeners without calling them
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
    // "enterFrame" is dispatched just before the hooks of this order and above.
    static constexpr int ENTER_FRAME_ORDER = 0;
    using HookId = std::uint64_t;
    HookId addFrameHook(int order, std::function<void(double frameTimeMs)> hook);
    void removeFrameHook(HookId id);

    // Manual clock: move time forward, firing timers and transitions at their exact times and
    // running one frame at each frame boundary crossed (boundaries are whole multiples of the frame
    // interval from 0); transitions also step at the end. advanceFrames(n) moves to the n-th next
    // boundary. Both throw std::logic_error with a real clock.
    void advance(double ms);
    void advanceFrames(int n);
    // One pass of the loop at the current time (timers due, transitions, frame hooks); time does
    // not move.
    void step();

    // Real clock: run frames at the frame rate until quit() or the time limit (ms, <0 none).
    // quit() is sticky: a later run() returns at once.
    void run(double limitMs = -1);
    void quit();
    bool quitting() const;

    // Runs fn inside the guard: an exception is reported as an "unhandledError" event
    // (message and stack trace) and swallowed, so the loop goes on. Returns false when fn threw.
    // When no listener handles the report (returns true) it is printed to stderr, as is an
    // exception thrown by an "unhandledError" listener itself.
    bool guard(const std::function<void()>& fn, const char* where = "callback");
    // The same guard for any callable, without wrapping it in a std::function.
    template <class F>
    bool guarded(F&& fn, const char* where = "callback") {
        try {
            fn();
            return true;
        } catch (...) {
            reportCurrentException(where);
            return false;
        }
    }
    // Reports the exception being handled; call only from inside a catch block.
    void reportCurrentException(const char* where);
    // Called for every reported exception, before the "unhandledError" listeners and whether or
    // not one of them handles it.
    std::uint64_t addErrorObserver(std::function<void()> fn);
    void removeErrorObserver(std::uint64_t id);

    // The current call stack, one demangled frame a line, leaving out the innermost `skip` frames.
    static std::string stackTrace(int skip = 0);

private:
    void framePass(double now);
    void sendEnterFrame(double now);
    void clearAll();

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Shorthand for Runtime::current().
inline Runtime& runtime() { return Runtime::current(); }

}  // namespace platform
