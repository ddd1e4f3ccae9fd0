/*
 * Moves one content group up and down inside a clipped container, driven by three sources: a
 * tracked finger, a glide velocity applied on each frame, and a transition to a target.
 * stopMotion() ends the latter two before a new drag, wheel turn or programmed scroll takes over,
 * so they do not compete for the same y. Positions at rest lie between minContentY() and 0; drags
 * and glides may pass these ends, and springBackIfNeeded() returns the content. build() must run
 * before scrolling can work, since it creates the group and the listeners.
 */
#include "core/widget/ScrollListScroller.h"

#include <algorithm>
#include <cmath>

#include "platform/display/Display.h"
#include "platform/runtime/Runtime.h"

namespace core::widget {

ScrollListScroller::ScrollListScroller(double width, double height) : platform::Container(width, height) {}

ScrollListScroller::~ScrollListScroller() {
    // The frame listener captures a raw this and is registered with the runtime, which can outlive
    // the view, so it must go at the latest here. After onRemove() the id is 0 and nothing is left
    // to do.
    if (frameListener_ && platform::Runtime::exists()) platform::Runtime::current().events().removeEventListener(frameListener_);
}

void ScrollListScroller::build() {
    const double w = width(), h = height();
    hitArea_ = std::make_shared<platform::Rect>(w, h);
    // The container's origin is its centre, so the touch area starts half a size up and to the
    // left.
    hitArea_->x = -w / 2;
    hitArea_->y = -h / 2;
    hitArea_->alpha = 0;
    hitArea_->isHitTestable = true;
    insert(hitArea_);
    auto origin = std::make_shared<platform::Group>();  // the view's top-left corner
    origin->x = -w / 2;
    origin->y = -h / 2;
    insert(origin);
    scrollGroup_ = std::make_shared<platform::Group>();
    origin->insert(scrollGroup_);
    addEventListener("touch", [this](const platform::DisplayEvent& e) { return touch(e); });
    addEventListener("mouseWheel", [this](const platform::DisplayEvent& e) { return wheel(e); });
    frameListener_ = platform::Runtime::current().events().addEventListener(platform::event::ENTER_FRAME, [this](const platform::Event& e) {
        step(e.data.value("time", 0.0));
        return false;
    });
}

platform::Point ScrollListScroller::getContentPosition() const {
    return scrollGroup_ ? platform::Point{scrollGroup_->x, scrollGroup_->y} : platform::Point{};
}

double ScrollListScroller::scrollContentHeight() const {
    if (!scrollGroup_) return 0;
    const platform::Bounds b = scrollGroup_->childrenBounds();
    // Takes the bottom edge and not the height, so a gap above the first child counts as content
    // too.
    return b.empty ? 0 : b.yMax;
}

// A view 500 high with content of 1200 gives -700; with content of 300 it gives 0, so short
// content stays at the top. The result is never positive, which keeps the clamps to the range up
// to 0 valid.
double ScrollListScroller::minContentY() const { return std::min(0.0, height() - scrollContentHeight()); }

void ScrollListScroller::setY(double y) {
    if (scrollGroup_) scrollGroup_->y = y;
}

void ScrollListScroller::stopMotion() {
    velocity_ = 0;
    if (scrollTween_ && platform::Runtime::exists()) platform::Runtime::current().transitions().cancel(scrollTween_);
    scrollTween_ = {};
}

void ScrollListScroller::scrollToPosition(double y, double time, std::function<void()> onComplete) {
    if (!scrollGroup_ || isRemoved()) return;
    stopMotion();
    if (time <= 0) {
        setY(y);
        if (onComplete) onComplete();
        return;
    }
    platform::TransitionParams p;
    p.properties = {{"y", y}};
    p.time = time;
    p.transition = "outQuad";
    p.onComplete = [this, onComplete = std::move(onComplete)] {
        // Cleared before the callback, so isGliding() no longer counts this scroll, and a scroll
        // started inside the callback keeps its own handle.
        scrollTween_ = {};
        if (onComplete) onComplete();
    };
    scrollTween_ = platform::Runtime::current().transitions().to(scrollGroup_, std::move(p));
}

void ScrollListScroller::setIsLocked(bool locked) {
    locked_ = locked;
    // Locking in mid-drag lets go of the finger and returns content pulled past an end. Without a
    // tracked finger, a running glide or transition carries on.
    if (locked && trackedTouch_) {
        if (platform::Display::exists()) platform::Display::current().input().setFocus(nullptr, *trackedTouch_);
        trackedTouch_.reset();
        springBackIfNeeded();
    }
}

void ScrollListScroller::takeFocus(const platform::DisplayEvent& event) {
    if (locked_ || isRemoved()) return;
    if (platform::Display::exists()) platform::Display::current().input().setFocus(shared_from_this(), event.id);
    stopMotion();
    trackedTouch_ = event.id;
    // Drags work with differences from this point, so content does not jump when a child hands
    // over a touch that has already moved.
    lastTouchY_ = event.y;
    samples_.assign(1, {event.time, getContentPosition().y});
}

bool ScrollListScroller::touch(const platform::DisplayEvent& event) {
    if (locked_) return false;
    const std::string& phase = event.phase;
    if (phase == "began") {
        takeFocus(event);
        return true;
    }
    if (!trackedTouch_ || *trackedTouch_ != event.id) return false;
    if (phase == "moved") {
        double dy = event.y - lastTouchY_;
        lastTouchY_ = event.y;
        const double y = getContentPosition().y;
        if (y > 0 || y < minContentY()) dy /= 2;  // pulled past an end: it follows at half the pace
        setY(y + dy);
        samples_.push_back({event.time, getContentPosition().y});
        std::erase_if(samples_, [&](const Sample& s) { return event.time - s.time > VELOCITY_WINDOW_MS; });
        return true;
    }
    if (phase == "ended" || phase == "cancelled") {
        if (platform::Display::exists()) platform::Display::current().input().setFocus(nullptr, event.id);
        trackedTouch_.reset();
        velocity_ = 0;
        // Pruned again at release because time may have passed since the last move: a finger held
        // still for more than 100 ms leaves no samples, and the content does not glide.
        std::erase_if(samples_, [&](const Sample& s) { return event.time - s.time > VELOCITY_WINDOW_MS; });
        if (phase == "ended" && samples_.size() >= 2) {
            const double dt = samples_.back().time - samples_.front().time;
            // Content moving from -100 to -160 within 60 ms gives -1 point per ms. Samples with
            // equal times are skipped to avoid a division by zero.
            if (dt > 0) velocity_ = std::clamp((samples_.back().y - samples_.front().y) / dt, -MAX_VELOCITY, MAX_VELOCITY);
        }
        samples_.clear();
        const double y = getContentPosition().y;
        if (y > 0 || y < minContentY()) {
            velocity_ = 0;
            springBackIfNeeded();
        }
        return true;
    }
    return false;
}

bool ScrollListScroller::wheel(const platform::DisplayEvent& event) {
    if (locked_ || trackedTouch_ || event.scrollY == 0) return false;
    stopMotion();
    // Positive scrollY (towards the user) brings later content up.
    const double y = getContentPosition().y - event.scrollY * WHEEL_STEP;
    setY(std::clamp(y, minContentY(), 0.0));
    return true;
}

void ScrollListScroller::springBackIfNeeded() {
    const double y = getContentPosition().y;
    const double target = std::clamp(y, minContentY(), 0.0);
    if (target != y) scrollToPosition(target, SPRING_BACK_MS);
}

void ScrollListScroller::step(double time) {
    const double dt = lastFrame_ < 0 ? 0 : time - lastFrame_;
    // Updated even when nothing glides, so a glide starting after a pause advances by one frame
    // and not by the whole pause. The first frame has no predecessor and counts as 0 ms.
    lastFrame_ = time;
    if (velocity_ == 0 || trackedTouch_ || dt <= 0) return;
    double y = getContentPosition().y + velocity_ * dt;
    // The exponent makes slowing independent of the frame rate: a frame of 1/60 s keeps 0.972 of
    // the speed, one of 1/30 s keeps 0.972 squared, about 0.945.
    velocity_ *= std::pow(FRICTION_PER_60TH, dt / (1000.0 / 60));
    // Multiplying alone would approach zero very slowly and keep isGliding() true for long.
    if (std::fabs(velocity_) < 0.01) velocity_ = 0;
    const double minY = minContentY();
    if (y > 0 || y < minY) {
        // Runs past an end: it overshoots a little and springs back.
        y = std::clamp(y, minY - 30, 30.0);
        setY(y);
        velocity_ = 0;
        springBackIfNeeded();
        return;
    }
    setY(y);
}

void ScrollListScroller::onRemove() {
    // Cancels the transition first, since its completion handler captures a raw this.
    stopMotion();
    if (frameListener_ && platform::Runtime::exists()) platform::Runtime::current().events().removeEventListener(frameListener_);
    frameListener_ = 0;
    platform::Container::onRemove();
}

}  // namespace core::widget
