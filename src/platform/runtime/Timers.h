#pragma once
// One-shot and repeating timers on the runtime clock. Equal deadlines fire in start order; a delay
// of 0 fires on the next pass; iterations 0 or -1 repeat forever. Each firing runs in the guard.
#include <cstdint>
#include <functional>
#include <string>

namespace platform {

struct TimerHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const TimerHandle&) const = default;
};

struct TimerEvent {
    TimerHandle source;
    int count = 0;      // firings so far, this one included
    double time = 0;    // runtime ms of this firing
};

class Timers {
public:
    using Fn = std::function<void(const TimerEvent&)>;
    virtual ~Timers() = default;
    virtual TimerHandle performWithDelay(double delayMs, Fn fn, int iterations = 1, const std::string& tag = {}) = 0;
    virtual bool cancel(TimerHandle h) = 0;      // false when not pending
    virtual bool pause(TimerHandle h) = 0;       // keeps the remaining time
    virtual bool resume(TimerHandle h) = 0;
    virtual void cancelTag(const std::string& tag) = 0;
    virtual void pauseTag(const std::string& tag) = 0;
    virtual void resumeTag(const std::string& tag) = 0;
    virtual void cancelAll() = 0;
    virtual bool isPending(TimerHandle h) const = 0;
    virtual std::size_t pendingCount() const = 0;
};

}  // namespace platform
