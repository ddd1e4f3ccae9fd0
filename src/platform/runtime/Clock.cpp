/*
 * Real time comes from two sources: nowMs() counts on the steady clock from the moment of
 * construction, so it never runs backwards, while epochSeconds() reads the system clock, which can
 * be reset.
 */
#include "platform/runtime/Clock.h"

#include <chrono>

namespace platform {

namespace {
std::int64_t steadyNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
}  // namespace

RealClock::RealClock() : startNs_(steadyNs()) {}

double RealClock::nowMs() const { return static_cast<double>(steadyNs() - startNs_) / 1e6; }

std::int64_t RealClock::epochSeconds() const {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace platform
