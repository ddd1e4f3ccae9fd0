#pragma once
// The developer performance meter: a small text in the bottom-left corner, refreshed every frame,
// with the frame rate, the texture memory and the program's memory. A tap switches the refreshing
// off (the text almost transparent) or on again.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "platform/display/Text.h"

namespace tools {

class PerformanceMeter {
public:
    static constexpr double DIMMED_ALPHA = 0.1;

    // Makes the meter on top of the display stage of the current display and runtime.
    static std::shared_ptr<PerformanceMeter> create();
    ~PerformanceMeter();

    const std::shared_ptr<platform::Text>& text() const { return text_; }
    bool isRefreshing() const { return refreshing_; }
    void toggle();
    // One refresh at the runtime time `nowMs` (run by the frame hook).
    void refresh(double nowMs);

    // Frames per second over the last second of frame times.
    double frameRate() const;
    // Resident memory of the process in bytes (0 when unknown).
    static std::uint64_t processMemory();

private:
    PerformanceMeter() = default;

    std::shared_ptr<platform::Text> text_;
    std::deque<double> frames_;
    bool refreshing_ = true;
    std::uint64_t hookId_ = 0;
};

}  // namespace tools
