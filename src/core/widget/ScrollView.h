#pragma once
// A clipped pan-and-zoom view onto a content layer larger than the view: one finger pans (past an
// optional dead zone) and flings, two fingers zoom in steps of 0.1, the mouse wheel zooms too, and
// the visible window stays within content limits given in content units. Subclasses zoom and move
// it by animation and hook the starts and ends of pans, pinches and flings.
//
// Coordinates: the view is W x H points; the content group's position (x, y) counts from the
// view's centre and its scale s is the same on both axes, so a content point (px, py) shows at
// (W/2 + x + px*s, H/2 + y + py*s) from the view's top-left corner.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/Bounds.h"
#include "platform/display/Group.h"
#include "platform/display/Shapes.h"
#include "platform/runtime/Events.h"

namespace core::widget {

// Content units: `right` and `bottom` are the smallest content coordinates that may show at the
// view's left and top edges, `left` and `top` the largest ones that may show at its right and
// bottom edges.
struct ContentLimits {
    double right = 0, left = 0, bottom = 0, top = 0;
};

struct ScrollViewOptions {
    std::optional<double> width, height;  // default: the screen's content size
    std::optional<double> scale;          // 1
    std::optional<double> scaleMin;       // 1
    std::optional<double> scaleMax;       // 2
    std::optional<bool> locked;           // false: touches are handled
    std::optional<double> scrollDeadzone; // 0
    std::function<void(double zoom)> onZoomChanged;
    std::function<void()> onMoved;
    std::optional<ContentLimits> contentLimits;  // none: from the content's size at each use
};

class ScrollView : public platform::Container {
public:
    static constexpr double DEFAULT_FRICTION = 0.95;
    static constexpr double MAX_VELOCITY = 2;     // points per ms, each axis
    static constexpr double ZOOM_STEP = 0.1;
    static constexpr int PINCH_SKIPPED_MOVES = 3;

    static std::shared_ptr<ScrollView> create(ScrollViewOptions options = {});

    // Completes the options; create() (or a subclass's) runs build() next.
    explicit ScrollView(ScrollViewOptions options);

    // The options after completion.
    ScrollViewOptions options;

    // Inserts into the content group; after the view's removal reports the error "ScrollView" and
    // inserts nothing.
    void insert(const platform::DisplayObjectPtr& object);

    double getZoom() const;
    // Applies _scale to the content, recomputes the limits, and reports a change of the applied scale.
    void updateScale();
    void center();
    // The scaled content point (x, y) to the view's centre (rounded to whole points); stops a fling.
    void centerToCoords(double x, double y);
    // Animated zoom about a content point; returns the time in ms (0: already at that scale).
    double animateScale(double to, double contentX, double contentY, std::optional<double> duration = std::nullopt);
    // Animated move to a content point at the current scale, touches locked meanwhile; returns the time.
    double animateMove(double contentX, double contentY, std::optional<double> duration = std::nullopt);
    void activate();
    void deactivate();
    bool isActive() const { return velocityActive_; }

    virtual bool touch(const platform::DisplayEvent& event);
    // The mouse wheel turned over the view (while active): zooms about the pointer.
    virtual bool mouse(const platform::DisplayEvent& event);
    virtual void enterFrame(double time);

    // Gesture state, for the owner and tests.
    bool isFlinging() const { return updateRuntime_; }
    bool isInputLocked() const { return lockedHandling_; }
    double velocityX() const { return velocityX_; }
    double velocityY() const { return velocityY_; }
    const std::shared_ptr<platform::Group>& content() const { return _content; }

    double zoomDistance = 0;
    double startX = 0, startY = 0;  // the pan reference point
    double deadzone = 0;

    const char* typeName() const override { return "core.widget.ScrollView"; }

protected:
    void build();

    double getContentX() const;
    double getContentY() const;
    platform::Point getCenterCoords() const;
    core::Bounds getVisibleBounds() const;
    platform::Point clampMove(double x, double y) const;
    struct MoveLimits {
        double maxX = 0, minX = 0, maxY = 0, minY = 0;
    };
    MoveLimits calculateLimits(double scale) const;
    static platform::Point calculateClampMove(double x, double y, const MoveLimits& limits);

    virtual void onZoomStart() {}
    virtual void onZoomEnd() {}
    virtual void onScrollStart(double x, double y) { (void)x; (void)y; }
    virtual void onScrollEnd(double x, double y) { (void)x; (void)y; }
    virtual void onVelocityApply(double x, double y) { (void)x; (void)y; }
    virtual void onVelocityEnd(double x, double y) { (void)x; (void)y; }
    // On removal: silences the callbacks and releases multitouch, the wheel, the frame step and tweens.
    virtual void finalize();
    void onRemove() override;

    std::shared_ptr<platform::Group> _content;
    double _scale = 1;
    double _scaleMin = 1, _scaleMax = 2;
    double _friction = DEFAULT_FRICTION;

private:
    struct Finger {
        bool touched = false;
        int id = 0;
        double x = 0, y = 0;
    };
    class ZoomProxy;

    void panStep(double fx, double fy);
    void pinchStep();
    void positionAbout(double cx, double cy, const platform::Point& startPoint, double startScale);
    void stopFrameStep();
    void releaseFocus();
    int trackedCount() const { return (zoomOrigins_.first.touched ? 1 : 0) + (zoomOrigins_.second.touched ? 1 : 0); }

    double maxVelocity_ = MAX_VELOCITY;
    double velocityX_ = 0, velocityY_ = 0;
    bool updateVelocity_ = false;
    bool updateRuntime_ = false;
    std::optional<platform::Point> updateVelocityPositions_;
    double lastTick_ = 0;
    bool velocityActive_ = false;
    double centerX_ = 0, centerY_ = 0;
    struct {
        Finger first, second;
    } zoomOrigins_;
    int touchStarted_ = 0;
    double deadzoneOffsetX_ = 0, deadzoneOffsetY_ = 0;
    bool isScrolling_ = false;
    int skipZoom_ = 0;
    bool zoomStarted_ = false;
    std::optional<platform::Point> startZoom_;
    double startZoomScale_ = 1;
    bool lockedHandling_ = false;
    bool hasFocus_ = false;
    bool multitouchOn_ = false;
    std::string transitionTag_;
    std::optional<MoveLimits> limits_;
    double appliedScale_ = 1;
    std::shared_ptr<ZoomProxy> zoomProxy_;
    std::shared_ptr<platform::Rect> hitArea_;
    platform::EventDispatcher::ListenerId frameListener_ = 0;
    platform::DisplayObject::ListenerId wheelListener_ = 0;
};

}  // namespace core::widget
