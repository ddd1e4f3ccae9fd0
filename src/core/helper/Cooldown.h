#pragma once
// A countdown in whole seconds of clock time, polled every 200 ms. It reports each new rest through
// onTick and calls onEnd once the rest is 0 or less. A suspend that skips seconds gives one report
// of the current rest. It stops for good at the first "destroyApplication" event after construction.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/runtime/Events.h"

namespace platform {
class Runtime;
}

namespace core::helper {

inline constexpr const char* DESTROY_APPLICATION_EVENT = "destroyApplication";
inline constexpr double CLOCK_POLL_INTERVAL_MS = 200;

class Cooldown {
public:
    struct Options {
        std::int64_t seconds = 0;
        std::function<void(std::int64_t secondsLeft)> onTick;
        std::function<void()> onEnd;
    };

    Cooldown();
    ~Cooldown();
    Cooldown(const Cooldown&) = delete;
    Cooldown& operator=(const Cooldown&) = delete;

    // Starts (or restarts) the countdown.
    void start(Options options);
    // Cancels the countdown; neither callback is called.
    void stop();
    bool isRunning() const { return running_; }

private:
    void poll();

    Options options_;
    std::int64_t lastReported_ = 0;
    std::int64_t endTime_ = 0;
    bool running_ = false;
    std::uint64_t run_ = 0;
    std::string tag_;
    platform::Runtime* runtime_ = nullptr;
    platform::EventDispatcher::ListenerId destroyListener_ = 0;
};

}  // namespace core::helper
