/*
 * Shows a content group that can be dragged, thrown, pinched and zoomed by wheel. The view's
 * origin is its centre, and the position and scale of _content are the state that the gestures,
 * animations and coordinate getters share. touch() tracks up to two fingers and passes their moves
 * to panStep() or pinchStep(); enterFrame() measures the speed of a drag and lets the content
 * glide on after release. _scale is the zoom wanted by gestures, appliedScale_ the one last put on
 * the content. activate() starts the frame step and the wheel, deactivate() stops both and cancels
 * running animations.
 */
#include "core/widget/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "core/helper.h"
#include "core/helper/errorReport.h"
#include "platform/display/Display.h"
#include "platform/runtime/Runtime.h"

namespace core::widget {

namespace {
// Keeps repeated zoom steps from gathering floating point error: 0.30000000000000004 becomes 0.3.
double roundScale(double s) { return std::round(s * 1e6) / 1e6; }
double screenWidth() { return platform::Display::exists() ? platform::Display::current().contentWidth() : 1024; }
double screenHeight() { return platform::Display::exists() ? platform::Display::current().contentHeight() : 768; }
}  // namespace

// Tweens the content's scale through the owner, so that every eased value reaches onZoomChanged.
class ScrollView::ZoomProxy : public platform::Tweenable {
public:
    // The pointer does not own the view; finalize() clears it through detach(), after which reads
    // and writes are refused.
    explicit ZoomProxy(ScrollView* view) : view_(view) {}
    bool tweenGet(std::string_view property, double& out) const override {
        if (property != "scale" || !view_ || !view_->_content) return false;
        out = view_->_content->xScale;
        return true;
    }
    // Leaves _scale and limits_ alone during the animation; animateScale() brings them up to date
    // when it completes.
    bool tweenSet(std::string_view property, double value) override {
        if (property != "scale" || !view_ || !view_->_content) return false;
        view_->_content->xScale = view_->_content->yScale = value;
        view_->appliedScale_ = value;
        if (view_->options.onZoomChanged) view_->options.onZoomChanged(value);
        return true;
    }
    bool tweenAlive() const override { return view_ && !view_->isRemoved(); }
    void detach() { view_ = nullptr; }

private:
    ScrollView* view_;
};

std::shared_ptr<ScrollView> ScrollView::create(ScrollViewOptions options) {
    auto view = platform::makeDisplayObject<ScrollView>(std::move(options));
    view->build();
    return view;
}

ScrollView::ScrollView(ScrollViewOptions o)
    : platform::Container(o.width.value_or(screenWidth()), o.height.value_or(screenHeight())) {
    // Fills the options that later code dereferences without a check; contentLimits stays optional
    // and is tested where it is used.
    o.width = o.width.value_or(screenWidth());
    o.height = o.height.value_or(screenHeight());
    o.scale = o.scale.value_or(1);
    o.scaleMin = o.scaleMin.value_or(1);
    o.scaleMax = o.scaleMax.value_or(2);
    o.locked = o.locked.value_or(false);
    o.scrollDeadzone = o.scrollDeadzone.value_or(0);
    options = std::move(o);
    _scale = *options.scale;
    _scaleMin = *options.scaleMin;
    _scaleMax = *options.scaleMax;
    centerX_ = *options.width / 2;
    centerY_ = *options.height / 2;
    transitionTag_ = helper::generateId();
}

void ScrollView::build() {
    const double w = *options.width, h = *options.height;
    // The whole view takes touches, also where the content has nothing.
    hitArea_ = std::make_shared<platform::Rect>(w, h);
    hitArea_->x = -w / 2;
    hitArea_->y = -h / 2;
    hitArea_->alpha = 0;
    // An object with alpha 0 takes touches only when it is marked as hit testable.
    hitArea_->isHitTestable = true;
    // Calls the base insert because ScrollView::insert() would put the object into _content. The
    // hit area goes in first, so it lies behind the content.
    platform::Group::insert(hitArea_);
    _content = std::make_shared<platform::Group>();
    // Puts the content's origin at the top left corner of the view.
    _content->x = -w / 2;
    _content->y = -h / 2;
    platform::Group::insert(_content);
    zoomProxy_ = std::make_shared<ZoomProxy>(this);
    addEventListener("touch", [this](const platform::DisplayEvent& e) { return touch(e); });
}

void ScrollView::insert(const platform::DisplayObjectPtr& object) {
    if (!_content || _content->isRemoved()) {
        helper::errorReport::logError("ScrollView", {{"content", "insert was called after the scroll view had been removed"}});
        return;
    }
    _content->insert(object);
}

// Reads the real scale, so it follows a running animation; once the content is gone the last
// applied zoom is returned.
double ScrollView::getZoom() const { return _content ? _content->xScale : appliedScale_; }

// Gives the range for _content's position at scale s. The content may move until its edge meets
// the opposite edge of the view: 2000 wide at scale 1 in a view 1000 wide, x runs from -2500 to
// 500.
ScrollView::MoveLimits ScrollView::calculateLimits(double s) const {
    ContentLimits c;
    if (options.contentLimits) c = *options.contentLimits;
    else if (_content) c = {0, _content->width(), 0, _content->height()};
    const double w = *options.width, h = *options.height;
    return {-c.right * s - w / 2, -c.left * s + w / 2, -c.bottom * s - h / 2, -c.top * s + h / 2};
}

// The minimum is tested last, so it wins if the two limits cross.
platform::Point ScrollView::calculateClampMove(double x, double y, const MoveLimits& l) {
    if (x > l.maxX) x = l.maxX;
    if (x <= l.minX) x = l.minX;
    if (y > l.maxY) y = l.maxY;
    if (y <= l.minY) y = l.minY;
    return {x, y};
}

// Uses the limits stored by updateScale() or a finished animateScale(); before the first of these
// they are computed for the current zoom.
platform::Point ScrollView::clampMove(double x, double y) const {
    return calculateClampMove(x, y, limits_ ? *limits_ : calculateLimits(getZoom()));
}

void ScrollView::updateScale() {
    if (!_content) return;
    _content->xScale = _content->yScale = _scale;
    limits_ = calculateLimits(_scale);
    // The callback fires just for a real change, so a step stopped at scaleMin or scaleMax stays
    // silent. appliedScale_ is set first, so the callback already sees the new state.
    const bool changed = _scale != appliedScale_;
    appliedScale_ = _scale;
    if (changed && options.onZoomChanged) options.onZoomChanged(_scale);
}

// Distance scrolled from the left edge, in screen units: in a view 1000 wide a content x of -700
// gives 700 - 500 = 200.
double ScrollView::getContentX() const { return -(_content ? _content->x : 0) - centerX_; }
double ScrollView::getContentY() const { return -(_content ? _content->y : 0) - centerY_; }

// The content point under the centre of the view, in unscaled units: a content x of -700 at scale
// 2 gives 350.
platform::Point ScrollView::getCenterCoords() const {
    const double s = getZoom();
    if (!_content || s == 0) return {};
    return {-_content->x / s, -_content->y / s};
}

core::Bounds ScrollView::getVisibleBounds() const {
    const double s = getZoom();
    const double x = _content ? _content->x : 0, y = _content ? _content->y : 0;
    // Turns a screen point into content coordinates, taking the view's top left corner as the
    // screen's origin. With a centre of 500, a content x of -700 and scale 2, screen x 0 becomes
    // (0 - 500 + 700) / 2 = 100.
    auto at = [&](double sx, double sy) { return platform::Point{(sx - centerX_ - x) / s, (sy - centerY_ - y) / s}; };
    const auto a = at(0, 0);
    const auto b = at(screenWidth(), screenHeight());
    return core::Bounds(a.x, a.y, b.x, b.y);
}

void ScrollView::center() {
    if (!_content) return;
    const double s = getZoom();
    centerToCoords(_content->width() * s / 2, _content->height() * s / 2);
}

// Expects coordinates already multiplied by the zoom, and applies no limits. Clearing the velocity
// ends a glide that would move the content away again.
void ScrollView::centerToCoords(double x, double y) {
    if (!_content) return;
    _content->x = -std::round(x);
    _content->y = -std::round(y);
    velocityX_ = velocityY_ = 0;
}

// Zooms to a scale while bringing the unscaled content point to the view's centre, within the
// limits of the final scale. If the zoom is already there, it returns 0 and does not move the
// content either.
double ScrollView::animateScale(double to, double contentX, double contentY, std::optional<double> duration) {
    if (!_content || getZoom() == to) return 0;
    const auto target = calculateClampMove(-to * contentX, -to * contentY, calculateLimits(to));
    // The default time grows with the root of the change: from 1 to 2 takes 1000 ms, from 1 to
    // 1.25 takes 500.
    const double time = duration.value_or(1000 * std::sqrt(std::fabs(to - getZoom())));
    auto& transitions = platform::Runtime::current().transitions();
    platform::TransitionParams scale;
    scale.properties = {{"scale", to}};
    scale.time = time;
    scale.transition = "inOutQuint";
    scale.tag = transitionTag_;
    std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
    scale.onComplete = [this, weak] {
        auto self = weak.lock();
        if (!self || isRemoved()) return;
        lockedHandling_ = false;
        // Takes over the final zoom, so the next wheel or pinch step starts from it.
        _scale = getZoom();
        limits_ = calculateLimits(_scale);
    };
    transitions.to(zoomProxy_, std::move(scale));
    platform::TransitionParams move;
    move.properties = {{"x", target.x}, {"y", target.y}};
    // Time and easing must match the scale tween, or the content would drift sideways while it
    // zooms. The shared tag lets both be cancelled together.
    move.time = time;
    move.transition = "inOutQuint";
    move.tag = transitionTag_;
    transitions.to(_content, std::move(move));
    return time;
}

double ScrollView::animateMove(double contentX, double contentY, std::optional<double> duration) {
    if (!_content) return 0;
    // Touches and the wheel are ignored until the move completes or deactivate() lifts the lock.
    lockedHandling_ = true;
    const double s = getZoom();
    const auto target = calculateClampMove(-s * contentX, -s * contentY, calculateLimits(s));
    const double distance = std::fabs(target.x - _content->x) + std::fabs(target.y - _content->y);
    // The distance is the sum of both axes: 400 units take 20 * 20 = 400 ms.
    const double time = duration.value_or(20 * std::sqrt(distance));
    platform::TransitionParams move;
    move.properties = {{"x", target.x}, {"y", target.y}};
    move.time = time;
    move.transition = "inOutQuad";
    move.tag = transitionTag_;
    std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
    move.onComplete = [this, weak] {
        if (auto self = weak.lock()) lockedHandling_ = false;
    };
    platform::Runtime::current().transitions().to(_content, std::move(move));
    return time;
}

void ScrollView::activate() {
    if (platform::Display::exists()) platform::Display::current().input().setMultitouch(true);
    multitouchOn_ = true;
    auto& events = platform::Runtime::current().events();
    if (wheelListener_ == 0)
        wheelListener_ = addEventListener("mouseWheel", [this](const platform::DisplayEvent& e) { return mouse(e); });
    updateScale();
    if (!velocityActive_) {
        // Without this the first step would measure its time from a tick before the activation.
        lastTick_ = platform::Runtime::current().nowMs();
        frameListener_ = events.addEventListener(platform::event::ENTER_FRAME, [this](const platform::Event& e) {
            enterFrame(e.data.value("time", 0.0));
            return false;
        });
        velocityActive_ = true;
    }
}

// Shared by deactivate() and finalize(). Ids are zeroed so a second call removes nothing, and
// multitouch is switched off only if this view had switched it on.
void ScrollView::stopFrameStep() {
    if (platform::Runtime::exists()) {
        auto& events = platform::Runtime::current().events();
        if (frameListener_) events.removeEventListener(frameListener_);
    }
    if (wheelListener_) removeEventListener(wheelListener_);
    frameListener_ = wheelListener_ = 0;
    velocityActive_ = false;
    updateRuntime_ = false;
    updateVelocity_ = false;
    if (multitouchOn_ && platform::Display::exists()) platform::Display::current().input().setMultitouch(false);
    multitouchOn_ = false;
}

void ScrollView::deactivate() {
    stopFrameStep();
    if (platform::Runtime::exists()) platform::Runtime::current().transitions().cancelTag(transitionTag_);
    // Needed because the move that set the lock has just been cancelled.
    lockedHandling_ = false;
}

void ScrollView::releaseFocus() {
    if (!hasFocus_) return;
    hasFocus_ = false;
    if (!platform::Display::exists()) return;
    auto& input = platform::Display::current().input();
    auto self = shared_from_this();
    for (const Finger* f : {&zoomOrigins_.first, &zoomOrigins_.second})
        if (input.focus(f->id) == self) input.setFocus(nullptr, f->id);
}

bool ScrollView::touch(const platform::DisplayEvent& event) {
    if (*options.locked || lockedHandling_) return false;
    const std::string& phase = event.phase;
    if (phase == "began") {
        // Counts every finger, including a third one that gets no slot, so that each matching end
        // can be counted down.
        ++touchStarted_;
        deadzone = *options.scrollDeadzone;
        deadzoneOffsetX_ = deadzoneOffsetY_ = 0;
        Finger* finger = nullptr;
        if (!zoomOrigins_.first.touched) {
            finger = &zoomOrigins_.first;
            if (platform::Display::exists()) platform::Display::current().input().setFocus(shared_from_this(), event.id);
            hasFocus_ = true;
            startX = event.x;
            startY = event.y;
        } else if (!zoomOrigins_.second.touched) {
            finger = &zoomOrigins_.second;
            if (platform::Display::exists()) platform::Display::current().input().setFocus(shared_from_this(), event.id);
            skipZoom_ = 0;
        } else {
            return true;  // a third finger: counted, otherwise ignored
        }
        *finger = {true, event.id, event.x, event.y};
        const bool both = trackedCount() == 2;
        zoomDistance = both ? std::hypot(zoomOrigins_.first.x - zoomOrigins_.second.x, zoomOrigins_.first.y - zoomOrigins_.second.y) : 0;
        // A new touch stops a glide and begins measuring speed. Without an earlier position, the
        // first frame just takes a sample.
        velocityX_ = velocityY_ = 0;
        updateRuntime_ = false;
        updateVelocity_ = true;
        updateVelocityPositions_.reset();
        if (both) onZoomStart();
        return true;
    }
    if (phase == "moved") {
        if (!hasFocus_ || touchStarted_ <= 0) return false;
        Finger* finger = zoomOrigins_.first.touched && zoomOrigins_.first.id == event.id     ? &zoomOrigins_.first
                         : zoomOrigins_.second.touched && zoomOrigins_.second.id == event.id ? &zoomOrigins_.second
                                                                                             : nullptr;
        // Moves of an untracked finger are consumed without effect.
        if (!finger) return true;
        finger->x = event.x;
        finger->y = event.y;
        if (trackedCount() < 2) {
            if (!isScrolling_) {
                isScrolling_ = true;
                onScrollStart(getContentX(), getContentY());
            }
            panStep(event.x, event.y);
        } else if (skipZoom_ < PINCH_SKIPPED_MOVES) {
            // Both fingers send their own moves, so some are skipped to let both positions update;
            // a pinch step runs on the move after PINCH_SKIPPED_MOVES skipped ones.
            ++skipZoom_;
        } else {
            pinchStep();
            skipZoom_ = 0;
        }
        return true;
    }
    if (phase == "ended" || phase == "cancelled") {
        // An end whose start was refused, for instance while the view was locked, is not counted.
        if (touchStarted_ <= 0) return false;
        --touchStarted_;
        const bool wasBoth = trackedCount() == 2;
        Finger* finger = zoomOrigins_.first.touched && zoomOrigins_.first.id == event.id     ? &zoomOrigins_.first
                         : zoomOrigins_.second.touched && zoomOrigins_.second.id == event.id ? &zoomOrigins_.second
                                                                                             : nullptr;
        if (finger) {
            finger->touched = false;
            if (platform::Display::exists()) {
                auto& input = platform::Display::current().input();
                if (input.focus(event.id) == shared_from_this()) input.setFocus(nullptr, event.id);
            }
        }
        if (wasBoth && trackedCount() < 2) {
            onZoomEnd();
            // panStep() does nothing while this is set, so the remaining finger could not pan.
            // Dropping startZoom_ makes the next pinch note a fresh centre.
            zoomStarted_ = false;
            startZoom_.reset();
            // The remaining finger pans on from where it is now, not from where the pan last stood.
            const Finger& rest = zoomOrigins_.first.touched ? zoomOrigins_.first : zoomOrigins_.second;
            startX = rest.x + deadzoneOffsetX_;
            startY = rest.y + deadzoneOffsetY_;
            updateVelocityPositions_.reset();
        }
        if (trackedCount() == 0) {
            releaseFocus();
            // With the last finger up, the measured speed is frozen and enterFrame() starts the
            // glide.
            updateVelocity_ = false;
            updateRuntime_ = true;
        }
        if (isScrolling_) {
            // Lifting one of two fingers ends the scroll as well; a further move of the other
            // reports a new start.
            isScrolling_ = false;
            onScrollEnd(getContentX(), getContentY());
        }
        return true;
    }
    return false;
}

void ScrollView::panStep(double fx, double fy) {
    if (zoomStarted_ || !_content) return;
    const double tx = startX - fx, ty = startY - fy;
    if (!(std::fabs(tx) > deadzone || std::fabs(ty) > deadzone)) return;
    if (deadzone > 0) {
        deadzone = 0;
        // The distance used to leave the deadzone is kept as an offset, so the content does not
        // jump. With a deadzone of 10 and a start at 100, a finger at 112 gives tx = -12 and no
        // movement; at 117 tx is -17 and the content moves by 5.
        deadzoneOffsetX_ = tx;
        deadzoneOffsetY_ = ty;
    }
    const double sx = tx - deadzoneOffsetX_, sy = ty - deadzoneOffsetY_;
    startX = fx + deadzoneOffsetX_;
    startY = fy + deadzoneOffsetY_;
    const double targetX = _content->x - sx, targetY = _content->y - sy;
    const auto clamped = clampMove(targetX, targetY);
    // Each axis moves only if its whole step is within the limits, so a blocked axis stays put
    // while the other goes on.
    if (clamped.x == targetX) _content->x = targetX;
    if (clamped.y == targetY) _content->y = targetY;
    if (options.onMoved) options.onMoved();
}

// Rescales about a point given as its offset from the view's centre. From scale 1 to 2 with centre
// point 400 and offset 100, x becomes -(500 * 2 - 100) = -900, so content point 500 stays at
// offset 100.
void ScrollView::positionAbout(double cx, double cy, const platform::Point& startPoint, double startScale) {
    const double nx = -((startPoint.x + cx) * _scale - cx * startScale);
    const double ny = -((startPoint.y + cy) * _scale - cy * startScale);
    const auto clamped = clampMove(nx, ny);
    centerToCoords(-clamped.x, -clamped.y);
}

void ScrollView::pinchStep() {
    if (!zoomStarted_) {
        // Scale and centre are noted once per pinch; later steps are worked out from them, so
        // rounding does not add up.
        startZoomScale_ = _scale;
        if (!startZoom_) startZoom_ = getCenterCoords();
        zoomStarted_ = true;
    }
    const auto& a = zoomOrigins_.first;
    const auto& b = zoomOrigins_.second;
    const double d = std::hypot(a.x - b.x, a.y - b.y);
    // The finger distance counts in tens, with at most one zoom step per call: 198 to 203 zooms
    // in, 203 to 208 leaves the scale alone but still follows the midpoint.
    const double now = std::floor(d / 10), before = std::floor(zoomDistance / 10);
    if (now > before) {
        _scale = std::min(roundScale(_scale + ZOOM_STEP), _scaleMax);
        updateScale();
    } else if (now < before) {
        _scale = std::max(roundScale(_scale - ZOOM_STEP), _scaleMin);
        updateScale();
    }
    zoomDistance = d;
    positionAbout((a.x + b.x) / 2 - centerX_, (a.y + b.y) / 2 - centerY_, *startZoom_, startZoomScale_);
}

bool ScrollView::mouse(const platform::DisplayEvent& event) {
    if (!_content) return false;
    if (lockedHandling_) return true;  // during an animated move the view ignores the wheel
    const double amount = event.scrollY;
    // Centre and scale must be read before the step, since positionAbout() needs the state from
    // before the zoom.
    const auto point = getCenterCoords();
    const double noted = _scale;
    if (amount > 0) _scale = std::min(roundScale(_scale + ZOOM_STEP), _scaleMax);
    else if (amount < 0) _scale = std::max(roundScale(_scale - ZOOM_STEP), _scaleMin);
    updateScale();
    positionAbout(event.x - centerX_, event.y - centerY_, point, noted);
    return true;
}

void ScrollView::enterFrame(double time) {
    const double dt = time - lastTick_;
    lastTick_ = time;
    if (updateRuntime_) {
        // Below this speed the glide ends, and clearing updateRuntime_ makes onVelocityEnd() run
        // once for it.
        if (std::fabs(velocityX_) < 0.01 && std::fabs(velocityY_) < 0.01) {
            velocityX_ = velocityY_ = 0;
            updateRuntime_ = false;
            onVelocityEnd(getContentX(), getContentY());
        } else {
            onVelocityApply(getContentX(), getContentY());
            // Friction acts once per frame, while the distance follows the elapsed time.
            velocityX_ *= _friction;
            velocityY_ *= _friction;
            // Glides by feeding panStep() an imagined finger position, so the same limits apply.
            // Taking the offset away here cancels its use there: a velocity of 0.5 over 16 ms
            // moves the content by 8.
            panStep(startX + velocityX_ * dt - deadzoneOffsetX_, startY + velocityY_ * dt - deadzoneOffsetY_);
        }
    }
    if (updateVelocity_ && dt > 0) {
        if (updateVelocityPositions_) {
            // Speed comes from startX, which panStep() moves along with the finger: 100 to 116 in
            // 16 ms is 1 unit per ms. Inside the deadzone startX stands still and the speed is 0.
            velocityX_ = std::clamp((startX - updateVelocityPositions_->x) / dt, -maxVelocity_, maxVelocity_);
            velocityY_ = std::clamp((startY - updateVelocityPositions_->y) / dt, -maxVelocity_, maxVelocity_);
        }
        updateVelocityPositions_ = platform::Point{startX, startY};
    }
}

void ScrollView::finalize() {
    // The owner's callbacks go first, so nothing in the rest of the cleanup can reach them.
    options.onZoomChanged = nullptr;
    options.onMoved = nullptr;
    stopFrameStep();
    if (platform::Runtime::exists()) platform::Runtime::current().transitions().cancelTag(transitionTag_);
    if (zoomProxy_) zoomProxy_->detach();
}

void ScrollView::onRemove() {
    finalize();
    platform::Container::onRemove();
    // Released last; from here on insert() logs an error and the other methods that need the
    // content return early or use fallbacks.
    _content.reset();
}

}  // namespace core::widget
