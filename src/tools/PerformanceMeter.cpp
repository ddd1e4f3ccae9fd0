#include "tools/PerformanceMeter.h"

#include <cstdio>
#include <fstream>
#include <unistd.h>

#include "platform/display/Display.h"
#include "platform/runtime/Runtime.h"

namespace tools {
namespace {
// Before the rendering hook, so the text shows this frame's figures.
constexpr int FRAME_HOOK_ORDER = 900;

std::string megabytes(std::uint64_t bytes) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f MB", static_cast<double>(bytes) / (1024.0 * 1024.0));
    return buf;
}
}  // namespace

std::shared_ptr<PerformanceMeter> PerformanceMeter::create() {
    std::shared_ptr<PerformanceMeter> meter(new PerformanceMeter());
    platform::TextOptions options;
    options.text = " ";
    options.fontSize = 12;
    meter->text_ = platform::Text::create(options);
    meter->text_->setFillColor(1, 1, 1, 1);
    // Along the top edge in the middle, above the screens' titles and resource bars, clear of the
    // back buttons at the top left and the navigation's countdowns at the bottom.
    meter->text_->anchorX = 0.5;
    meter->text_->anchorY = 0;
    meter->text_->x = platform::Display::exists() ? platform::Display::current().contentWidth() / 2 : 0;
    meter->text_->y = 0;
    meter->text_->toFront();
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
    if (hookId_ != 0 && platform::Runtime::exists()) platform::Runtime::current().removeFrameHook(hookId_);
    if (text_) text_->removeSelf();
}

void PerformanceMeter::toggle() {
    refreshing_ = !refreshing_;
    text_->alpha = refreshing_ ? 1 : DIMMED_ALPHA;
}

double PerformanceMeter::frameRate() const {
    if (frames_.size() < 2) return 0;
    const double span = frames_.back() - frames_.front();
    return span > 0 ? (static_cast<double>(frames_.size()) - 1) * 1000.0 / span : 0;
}

std::uint64_t PerformanceMeter::processMemory() {
    std::ifstream statm("/proc/self/statm");
    std::uint64_t size = 0, resident = 0;
    if (!(statm >> size >> resident)) return 0;
    return resident * static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
}

void PerformanceMeter::refresh(double nowMs) {
    frames_.push_back(nowMs);
    while (!frames_.empty() && nowMs - frames_.front() > 1000) frames_.pop_front();
    if (!refreshing_ || !text_ || text_->isRemoved()) return;
    std::uint64_t textureBytes = 0;
    if (platform::Display::exists())
        if (auto* renderer = platform::Display::current().renderer()) textureBytes = renderer->textureMemory();
    char fps[16];
    std::snprintf(fps, sizeof fps, "%.0f", frameRate());
    text_->setText(std::string("FPS ") + fps + "  tex " + megabytes(textureBytes) + "  mem " + megabytes(processMemory()));
    text_->toFront();
}

}  // namespace tools
