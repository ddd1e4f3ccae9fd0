#pragma once
#include <cstdint>

namespace platform {

// Milliseconds since an arbitrary start, and whole seconds since the epoch.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double nowMs() const = 0;
    virtual std::int64_t epochSeconds() const = 0;
};

class RealClock final : public Clock {
public:
    RealClock();
    double nowMs() const override;
    std::int64_t epochSeconds() const override;
private:
    std::int64_t startNs_;
};

// Time moves only when told; the epoch seconds follow the milliseconds from a settable start.
class ManualClock final : public Clock {
public:
    explicit ManualClock(std::int64_t epochStart = 1'700'000'000) : epochStart_(epochStart) {}
    double nowMs() const override { return nowMs_; }
    std::int64_t epochSeconds() const override { return epochStart_ + static_cast<std::int64_t>(nowMs_ / 1000.0); }
    void set(double ms) { nowMs_ = ms; }
    void setEpochStart(std::int64_t s) { epochStart_ = s; }
private:
    double nowMs_ = 0;
    std::int64_t epochStart_;
};

}  // namespace platform
