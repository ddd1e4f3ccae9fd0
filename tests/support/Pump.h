#pragma once
// Drives a manual-clock runtime while answers arrive over real loopback sockets. Time in a test
// moves only on the manual clock; real time is only the way out of a hang, multiplied by
// ORV_TEST_TIME_SCALE (at least 1), which slower runs such as the sanitizer build set. While an
// HTTP answer is on its way the clock holds (the network is polled alone), so that a busy machine
// makes the client wait longer in real time, never longer on its clock.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

#include "platform/net/Http.h"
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

// The wall-time way out of a wait of `realMs`, scaled.
inline std::chrono::steady_clock::time_point wayOut(double realMs) {
    return std::chrono::steady_clock::now() + std::chrono::milliseconds(static_cast<long long>(realMs * realTimeScale()));
}

// The HTTP client of `runtime` when it has one and it is the current runtime.
inline platform::Http* httpOf(platform::Runtime& runtime) {
    if (!platform::Runtime::exists() || &platform::Runtime::current() != &runtime) return nullptr;
    auto& http = platform::http();
    return http.boundTo(runtime) ? &http : nullptr;
}

// Polls the network without moving the clock until no HTTP transfer is running, for at most
// `realMs`; false when some still run (a server that holds its answer on purpose).
inline bool awaitAnswers(platform::Runtime& runtime, double realMs = 2000) {
    platform::Http* http = httpOf(runtime);
    if (!http || http->activeCount() == 0) return true;
    const auto end = wayOut(realMs);
    for (;;) {
        http->poll();
        if (http->activeCount() == 0) return true;
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Steps the clock by `stepMs` until `done`, holding it while HTTP answers are on their way and
// sleeping 1 ms between steps for socket messages; false when `realMs` of real time passed first.
inline bool pumpUntil(platform::Runtime& runtime, const std::function<bool()>& done, double realMs = 5000,
                      double stepMs = 10) {
    const auto end = wayOut(realMs);
    bool holding = true;  // not after a held answer, which would hold every step
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        if (holding) holding = awaitAnswers(runtime);
        if (done()) return true;
        runtime.advance(stepMs);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Moves the clock by exactly `clockMs` in steps of at most `stepMs`, each after the HTTP answers
// on their way arrived, and lets the answers to what the last step sent arrive.
inline void settle(platform::Runtime& runtime, double clockMs, double stepMs = 10) {
    bool holding = true;
    for (double moved = 0; moved < clockMs;) {
        if (holding) holding = awaitAnswers(runtime);
        const double step = std::min(stepMs, clockMs - moved);
        runtime.advance(step);
        moved += step;
    }
    if (holding) awaitAnswers(runtime);
}

}  // namespace testsupport
