#pragma once
// Drives a manual-clock runtime while answers arrive over real loopback sockets: each round
// advances the clock by `stepMs` and sleeps 1 ms of real time, until `done` or `realMs` have
// passed. `realMs` is multiplied by ORV_TEST_TIME_SCALE (at least 1), which slower builds such as
// the sanitizer build set, so that a wait that is a way out under load does not become a failure.
#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

#include "platform/runtime/Runtime.h"

namespace testsupport {

inline double realTimeScale() {
    static const double scale = [] {
        const char* v = std::getenv("ORV_TEST_TIME_SCALE");
        const double s = v ? std::atof(v) : 1.0;
        return s >= 1.0 ? s : 1.0;
    }();
    return scale;
}

inline bool pumpUntil(platform::Runtime& runtime, const std::function<bool()>& done, double realMs = 5000,
                      double stepMs = 10) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(static_cast<long long>(realMs * realTimeScale()));
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        runtime.advance(stepMs);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace testsupport
