#pragma once
// Drives a manual-clock runtime while answers arrive over real loopback sockets: each round
// advances the clock by `stepMs` and sleeps 1 ms of real time, until `done` or `realMs` have
// passed.
#include <chrono>
#include <functional>
#include <thread>

#include "platform/runtime/Runtime.h"

namespace testsupport {

inline bool pumpUntil(platform::Runtime& runtime, const std::function<bool()>& done, double realMs = 5000,
                      double stepMs = 10) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(static_cast<int>(realMs));
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        runtime.advance(stepMs);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace testsupport
