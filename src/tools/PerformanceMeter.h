#pragma once
// The developer performance meter: a small text of three lines at the bottom edge, refreshed every
// frame, with the frame rate, the texture memory and the program's memory. A tap switches the
// refreshing off (the text almost transparent) or on again. Its box is fixed, sized for the widest
// figures it can show and right-aligned, so changing figures never move it toward its neighbours.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "platform/display/Group.h"
#include "platform/display/Text.h"

namespace tools {

// The meter's group on the stage: the fixed box that holds the text.
class PerformanceMeterView : public platform::Group {
public:
    const char* typeName() const override { return "tools.PerformanceMeter"; }
};

class PerformanceMeter {
public:
    static constexpr double DIMMED_ALPHA = 0.1;
    static constexpr double FONT_SIZE = 7;
    // The box's right edge lies this far from the right edge of the screen, left of the screens'
    // bottom-right buttons; its bottom on the bottom edge.
    static constexpr double RIGHT_MARGIN = 150;

    // Makes the meter on top of the display stage of the current display and runtime.
    static std::shared_ptr<PerformanceMeter> create();
    ~PerformanceMeter();

    const std::shared_ptr<platform::Text>& text() const { return text_; }
    const std::shared_ptr<PerformanceMeterView>& view() const { return view_; }
    bool isRefreshing() const { return refreshing_; }
    void toggle();
    // One refresh at the runtime time `nowMs` (run by the frame hook).
    void refresh(double nowMs);

    // Frames per second over the last second of frame times.
    double frameRate() const;
    // Resident memory of the process in bytes (0 when unknown).
    static std::uint64_t processMemory();
    // The three lines shown for these figures (memory in whole megabytes).
    static std::string reading(double frameRate, std::uint64_t textureBytes, std::uint64_t processBytes);

private:
    PerformanceMeter() = default;

    std::shared_ptr<PerformanceMeterView> view_;
    std::shared_ptr<platform::Text> text_;
    std::deque<double> frames_;
    bool refreshing_ = true;
    std::uint64_t hookId_ = 0;
};

}  // namespace tools
