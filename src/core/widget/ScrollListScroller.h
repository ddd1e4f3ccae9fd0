#pragma once
// A clipped view that scrolls one content group vertically: the finger drags it, a release lets it
// glide on and slow down, and it springs back when it was pulled past either end; the mouse wheel
// over it scrolls it too. The base of the
// virtualised list. Content position: y is 0 with the top of the content at the top of the view and
// negative when scrolled down; x stays 0 (no horizontal scrolling).
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/display/Group.h"
#include "platform/display/Shapes.h"
#include "platform/runtime/Events.h"
#include "platform/runtime/Transitions.h"

namespace core::widget {

class ScrollListScroller : public platform::Container {
public:
    static constexpr double FRICTION_PER_60TH = 0.972;  // velocity kept per 1/60 s of gliding
    static constexpr double SPRING_BACK_MS = 400;
    static constexpr double VELOCITY_WINDOW_MS = 100;   // moves that count for the release speed
    static constexpr double MAX_VELOCITY = 5;           // points per ms
    static constexpr double WHEEL_STEP = 60;            // points per notch of the mouse wheel

    ScrollListScroller(double width, double height);
    ~ScrollListScroller() override;

    platform::Point getContentPosition() const;
    // Scrolls the content to vertical position y in `time` ms (at once when 0), then calls onComplete.
    void scrollToPosition(double y, double time = 0, std::function<void()> onComplete = {});
    // Continues a touch that began on a child as a scroll from where the finger is now.
    void takeFocus(const platform::DisplayEvent& event);
    // True while the content glides on after a release or is being scrolled to a position.
    bool isGliding() const { return velocity_ != 0 || static_cast<bool>(scrollTween_); }
    // A locked view does not scroll by touch.
    void setIsLocked(bool locked);
    bool isLocked() const { return locked_; }

    // The touch listener of the view (touches on it and those handed over by takeFocus).
    bool touch(const platform::DisplayEvent& event);
    // The mouse wheel turned over the view: scrolls by WHEEL_STEP a notch, within the ends.
    bool wheel(const platform::DisplayEvent& event);

    double viewWidth() const { return width(); }
    double viewHeight() const { return height(); }
    // The lowest content position the view rests at (0 when the content is not taller than the view).
    double minContentY() const;
    // The height of what is scrolled; measured from the content unless a subclass knows it.
    virtual double scrollContentHeight() const;

    const char* typeName() const override { return "core.widget.ScrollListScroller"; }

protected:
    // Starts listening to touches and frames; subclasses' create() call it.
    void build();
    // The group that moves; what is scrolled goes inside it.
    const std::shared_ptr<platform::Group>& scrollGroup() const { return scrollGroup_; }
    void onRemove() override;

private:
    void step(double time);
    void stopMotion();
    void springBackIfNeeded();
    void setY(double y);

    std::shared_ptr<platform::Rect> hitArea_;
    std::shared_ptr<platform::Group> scrollGroup_;
    bool locked_ = false;
    std::optional<int> trackedTouch_;
    double lastTouchY_ = 0;
    struct Sample {
        double time, y;
    };
    std::vector<Sample> samples_;
    double velocity_ = 0;  // points per ms while gliding
    double lastFrame_ = -1;
    platform::TransitionHandle scrollTween_;
    platform::EventDispatcher::ListenerId frameListener_ = 0;
};

}  // namespace core::widget
