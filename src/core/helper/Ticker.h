#pragma once
// A call once per second of clock time, polled every 200 ms; seconds missed during a suspend give a
// single tick. It stops for good at the first "destroyApplication" event after construction.
#include <cstdint>
#include <functional>
#include <string>

#include "core/helper/Cooldown.h"

namespace core::helper {

class Ticker {
public:
    Ticker();
    ~Ticker();
    Ticker(const Ticker&) = delete;
    Ticker& operator=(const Ticker&) = delete;

    // Starts (or restarts) the ticker.
    void start(std::function<void()> onTick);
    void stop();
    bool isRunning() const { return running_; }

private:
    void poll();

    std::function<void()> onTick_;
    std::int64_t lastTick_ = 0;
    bool running_ = false;
    std::string tag_;
    platform::Runtime* runtime_ = nullptr;
    platform::EventDispatcher::ListenerId destroyListener_ = 0;
};

}  // namespace core::helper
