/*
 * Shows the frame rate, texture memory and process memory in one text on the display. create()
 * measures the widest reading to fix the box, then registers a tap listener and a frame hook that
 * both reach the meter through a weak pointer. On each frame the hook calls refresh(), which adds
 * the time to frames_, and frameRate() derives the rate from that window. toggle() stops only the
 * text updates, while the window keeps filling. The destructor takes the hook and the view away
 * again.
 */
#include "tools/PerformanceMeter.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <unistd.h>

#include "platform/display/Display.h"
#include "platform/runtime/Runtime.h"

namespace tools {
namespace {
// Before the rendering hook, so the text shows this frame's figures.
constexpr int FRAME_HOOK_ORDER = 900;

// The widest figures the box is sized for: three-digit frame rates, five-digit megabytes.
constexpr double WIDEST_RATE = 999;
// The ull suffix makes the product 64 bits wide: 99999 * 1024 * 1024 is 104856551424, far above
// what 32 bits hold.
constexpr std::uint64_t WIDEST_BYTES = 99999ull * 1024 * 1024;

std::string megabytes(std::uint64_t bytes) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f MB", static_cast<double>(bytes) / (1024.0 * 1024.0));
    return buf;
}
}  // namespace

std::shared_ptr<PerformanceMeter> PerformanceMeter::create() {
    std::shared_ptr<PerformanceMeter> meter(new PerformanceMeter());
    platform::TextOptions options;
    options.fontSize = FONT_SIZE;
    options.text = reading(WIDEST_RATE, WIDEST_BYTES, WIDEST_BYTES);
    options.align = "right";
    {
        // Each figure's digits are measured at their widest.
        auto widest = platform::Text::create(options);
        // Rounded up with one unit to spare, so the widest reading fits without touching the box's
        // limit.
        options.width = std::ceil(widest->measuredWidth()) + 1;
        options.height = std::ceil(widest->measuredHeight());
        // The measuring text has served its purpose once its size is read; it must not stay beside
        // the real one.
        widest->removeSelf();
    }
    options.text = " ";
    meter->view_ = platform::makeDisplayObject<PerformanceMeterView>();
    meter->text_ = platform::Text::create(options);
    meter->text_->setFillColor(1, 1, 1, 1);
    meter->text_->anchorX = 1;
    meter->text_->anchorY = 1;
    if (platform::Display::exists()) {
        const auto& display = platform::Display::current();
        meter->text_->x = display.contentWidth() - RIGHT_MARGIN;
        meter->text_->y = display.contentHeight();
    }
    meter->view_->insert(meter->text_);
    meter->view_->toFront();
    // The meter owns the text and the text holds the tap listener, so a shared pointer captured
    // there would form a cycle and the destructor would never run.
    std::weak_ptr<PerformanceMeter> weak = meter;
    meter->text_->addEventListener("tap", [weak](const platform::DisplayEvent&) {
        if (auto m = weak.lock()) m->toggle();
        return true;
    });
    meter->hookId_ = platform::Runtime::current().addFrameHook(FRAME_HOOK_ORDER, [weak](double now) {
        if (auto m = weak.lock()) m->refresh(now);
    });
    return meter;
}

PerformanceMeter::~PerformanceMeter() {
    // An id of 0 means no hook was registered. The runtime may already be gone when the meter is
    // destroyed, so it is asked for only if it exists.
    if (hookId_ != 0 && platform::Runtime::exists()) platform::Runtime::current().removeFrameHook(hookId_);
    if (view_) view_->removeSelf();
}

void PerformanceMeter::toggle() {
    refreshing_ = !refreshing_;
    text_->alpha = refreshing_ ? 1 : DIMMED_ALPHA;
}

double PerformanceMeter::frameRate() const {
    if (frames_.size() < 2) return 0;
    const double span = frames_.back() - frames_.front();
    // n frame times enclose n - 1 intervals: 31 times spanning 1000 ms give 30 * 1000 / 1000 = 30.
    // Frames that share one time have no span and give 0 instead of a division by zero.
    return span > 0 ? (static_cast<double>(frames_.size()) - 1) * 1000.0 / span : 0;
}

std::uint64_t PerformanceMeter::processMemory() {
    std::ifstream statm("/proc/self/statm");
    std::uint64_t size = 0, resident = 0;
    if (!(statm >> size >> resident)) return 0;
    // The kernel reports both fields in pages, so 2560 resident pages of 4096 bytes become
    // 10485760 bytes, shown as 10 MB.
    return resident * static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
}

std::string PerformanceMeter::reading(double rate, std::uint64_t textureBytes, std::uint64_t processBytes) {
    char fps[16];
    std::snprintf(fps, sizeof fps, "%.0f", rate);
    return std::string("FPS ") + fps + "\ntex " + megabytes(textureBytes) + "\nmem " + megabytes(processBytes);
}

void PerformanceMeter::refresh(double nowMs) {
    // Recorded before the check of refreshing_, so the rate is already right on the first frame
    // after the meter is switched on again.
    frames_.push_back(nowMs);
    while (!frames_.empty() && nowMs - frames_.front() > 1000) frames_.pop_front();
    if (!refreshing_ || !text_ || text_->isRemoved()) return;
    std::uint64_t textureBytes = 0;
    if (platform::Display::exists())
        if (auto* renderer = platform::Display::current().renderer()) textureBytes = renderer->textureMemory();
    text_->setText(reading(frameRate(), textureBytes, processMemory()));
    // Repeated on each refresh because objects added to the stage later would otherwise cover the
    // meter.
    view_->toFront();
}

}  // namespace tools
