/*
 * Counts down against the clock rather than by adding up ticks: start fixes an end time, and a
 * repeating timer calls poll, which compares it with the current second. Callbacks may restart or
 * stop the countdown from inside.
 */
#include "core/helper/Cooldown.h"

#include "core/TaggedTimer.h"
#include "core/helper.h"
#include "platform/runtime/Runtime.h"

namespace core::helper {

Cooldown::Cooldown() : tag_("cooldown." + generateId()), runtime_(&platform::Runtime::current()) {
    destroyListener_ = runtime_->events().addEventListener(DESTROY_APPLICATION_EVENT, [this](const platform::Event&) {
        stop();
        runtime_->events().removeEventListener(destroyListener_);
        destroyListener_ = 0;
        return false;
    });
}

Cooldown::~Cooldown() {
    if (platform::Runtime::exists() && &platform::Runtime::current() == runtime_) {
        stop();
        if (destroyListener_) runtime_->events().removeEventListener(destroyListener_);
    }
}

void Cooldown::start(Options options) {
    stop();
    options_ = std::move(options);
    std::int64_t now = runtime_->epochSeconds();
    endTime_ = now + options_.seconds;
    lastReported_ = options_.seconds;
    running_ = true;
    // Lets poll notice that onTick called start again, when running_ alone would still be true.
    ++run_;
    timer().performWithDelay(CLOCK_POLL_INTERVAL_MS, [this](const platform::TimerEvent&) { poll(); }, 0, tag_);
}

void Cooldown::stop() {
    if (!running_) return;
    running_ = false;
    timer().cancel(tag_);
}

void Cooldown::poll() {
    if (!running_) return;
    std::int64_t rest = endTime_ - runtime_->epochSeconds();
    // Drops polls within the same second: after a start with 10 seconds, the first report is
    // normally 9.
    if (rest >= lastReported_) return;
    lastReported_ = rest;
    const auto run = run_;
    // A copy, because onTick may call start, which replaces options_.
    auto onTick = options_.onTick;
    if (onTick) onTick(rest);
    if (run != run_ || !running_) return;  // restarted or stopped by onTick
    if (rest <= 0) {
        // Stopped first, so that onEnd can start a new countdown.
        stop();
        auto onEnd = options_.onEnd;
        if (onEnd) onEnd();
    }
}

}  // namespace core::helper
