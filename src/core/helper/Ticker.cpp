/*
 * Each instance runs a repeating timer under its own tag. Every firing goes to poll(), which
 * compares whole clock seconds and decides whether the callback is due.
 */
#include "core/helper/Ticker.h"

#include "core/TaggedTimer.h"
#include "core/helper.h"
#include "platform/runtime/Runtime.h"

namespace core::helper {

Ticker::Ticker() : tag_("ticker." + generateId()), runtime_(&platform::Runtime::current()) {
    destroyListener_ = runtime_->events().addEventListener(DESTROY_APPLICATION_EVENT, [this](const platform::Event&) {
        stop();
        runtime_->events().removeEventListener(destroyListener_);
        destroyListener_ = 0;
        return false;
    });
}

Ticker::~Ticker() {
    // If the runtime is gone or replaced by now, runtime_ no longer points at the current one and
    // must not be used.
    if (platform::Runtime::exists() && &platform::Runtime::current() == runtime_) {
        stop();
        if (destroyListener_) runtime_->events().removeEventListener(destroyListener_);
    }
}

void Ticker::start(std::function<void()> onTick) {
    stop();
    onTick_ = std::move(onTick);
    lastTick_ = runtime_->epochSeconds();
    running_ = true;
    timer().performWithDelay(CLOCK_POLL_INTERVAL_MS, [this](const platform::TimerEvent&) { poll(); }, 0, tag_);
}

void Ticker::stop() {
    if (!running_) return;
    running_ = false;
    timer().cancel(tag_);
}

void Ticker::poll() {
    if (!running_) return;
    std::int64_t now = runtime_->epochSeconds();
    if (now - lastTick_ < 1) return;
    lastTick_ = now;
    // The copy keeps the callback alive when it calls start(), which replaces onTick_.
    auto onTick = onTick_;
    if (onTick) onTick();
}

}  // namespace core::helper
