#pragma once
// Drives a manual-clock runtime while answers arrive over real loopback sockets: each round
// advances the clock by `stepMs` and sleeps 1 ms of real time, until `done` or `realMs` have
// passed. A `realMs` of a second or more is a way out of a wait, and it is multiplied by
// ORV_TEST_TIME_SCALE (at least 1), which slower runs such as the sanitizer build set. Shorter ones
// let answers arrive for a while and stay as they are, so that they do not move the clock further.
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
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(static_cast<long long>(realMs >= 1000 ? realMs * realTimeScale() : realMs));
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        runtime.advance(stepMs);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace testsupport
