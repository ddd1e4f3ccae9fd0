/*
 * Turns the phases of one display object's touches into named gesture events. The object's "touch"
 * listener leads to onTouch(), which keeps the gesture's state in dragging_, dragAllowed_ and
 * holdTimer_ and hands the outcome to deliver(). A "began" phase resets that state and starts the
 * hold timer. Moving far enough turns the touch into a drag, while a hold that comes due first
 * rules the drag out.
 */
#include "core/TouchHandler.h"

#include <cmath>

#include "core/ProgrammingError.h"
#include "core/TaggedTimer.h"
#include "core/helper.h"
#include "platform/display/Display.h"

namespace core {

TouchHandler::TouchHandler(const platform::DisplayObjectPtr& object)
    : object_(object), timerTag_("touchHandler." + helper::generateId()) {
    if (!object) throw ProgrammingError("TouchHandler needs a display object");
    touchListener_ = object->addEventListener("touch", [this](const platform::DisplayEvent& e) { return onTouch(e); });
    finalizeListener_ = object->addEventListener("finalize", [this](const platform::DisplayEvent&) {
        deactivate();
        cancelHold();
        return false;
    });
}

// Both listeners and the hold callback capture a bare this, and the object may outlive the
// handler, so they must be detached here.
TouchHandler::~TouchHandler() {
    if (auto o = object_.lock()) {
        o->removeEventListener(touchListener_);
        o->removeEventListener(finalizeListener_);
    }
    if (platform::Runtime::exists()) timer().cancel(timerTag_);
}

void TouchHandler::addTouchListener(const std::string& name, TouchListener onCall) {
    // An empty function removes the entry, so deliver() never calls an empty std::function, which
    // would throw.
    if (onCall)
        listeners_[name] = std::move(onCall);
    else
        listeners_.erase(name);
}

void TouchHandler::removeTouchListener(const std::string& name, const TouchListener&) { listeners_.erase(name); }

// A "default" listener does not count here, so with that one alone no movement becomes a drag.
bool TouchHandler::hasDragListener() const {
    return hasTouchListener("onDragStart") || hasTouchListener("onDragging") || hasTouchListener("onDragEnd");
}

bool TouchHandler::deliver(TouchEvent event, const std::string& name) {
    event.name = name;
    auto it = listeners_.find(name);
    if (it == listeners_.end()) it = listeners_.find("default");
    if (it == listeners_.end()) return false;
    auto listener = it->second;  // the listener may replace itself
    return listener(event);
}

void TouchHandler::cancelHold() {
    if (holdTimer_ && platform::Runtime::exists()) timer().cancel(*holdTimer_);
    holdTimer_.reset();
}

// Runs ahead of the drag, tap and cancel events, so one touch can yield several "onEnd" events.
// The result of "onEnd" is ignored.
void TouchHandler::endTouch(const TouchEvent& event) {
    cancelHold();
    deliver(event, "onEnd");
}

void TouchHandler::setFocus(const TouchEvent& event, bool take) {
    if (!platform::Display::exists()) return;
    auto& input = platform::Display::current().input();
    if (take)
        input.setFocus(object_.lock(), event.id);
    else
        input.setFocus(nullptr, event.id);
}

platform::DisplayObjectPtr TouchHandler::currentFocus(const TouchEvent& event) const {
    if (!platform::Display::exists()) return nullptr;
    return platform::Display::current().input().focus(event.id);
}

void TouchHandler::onHoldDue() {
    if (!activated_) return;
    // Later moves of this touch are then reported handled without a drag starting.
    dragAllowed_ = false;
    TouchEvent event = beganEvent_;
    // The stored event has no target, so the object is put back into this copy for the length of
    // the call.
    event.target = object_.lock();
    deliver(event, "onHold");
}

bool TouchHandler::onTouch(const TouchEvent& event) {
    if (!activated_) return true;
    const std::string& phase = event.phase;
    if (phase == "began") {
        dragging_ = false;
        dragAllowed_ = true;
        cancelHold();
        beganEvent_ = event;
        beganEvent_.target.reset();  // the object owns this handler: a strong reference would be a cycle
        holdTimer_ = timer().performWithDelay(
            LONG_PRESS_THRESHOLD_MS, [this](const platform::TimerEvent&) { onHoldDue(); }, timerTag_);
        return deliver(event, "onBegin");
    }
    if (phase == "moved") {
        if (!dragAllowed_) return true;
        if (dragging_) {
            endTouch(event);
            return deliver(event, "onDragging");
        }
        // Each axis is measured alone: from x 100, a move to 114 is too short and 115 is enough. A
        // move of 14 on both axes is no drag, though it covers almost 20 along the diagonal.
        const bool farEnough = std::fabs(event.x - event.xStart) >= SCROLL_DEADZONE ||
                               std::fabs(event.y - event.yStart) >= SCROLL_DEADZONE;
        if (farEnough && hasDragListener()) {
            dragging_ = true;
            endTouch(event);
            // The rest of the touch goes to the object, unless a listener handed it elsewhere.
            const platform::DisplayObjectPtr before = currentFocus(event);
            bool handled = deliver(event, "onDragStart");
            if (currentFocus(event) == before) setFocus(event, true);
            return handled;
        }
        return true;
    }
    if (phase == "ended") {
        // Focus is released before delivery, so a focus that a listener sets is not undone here.
        setFocus(event, false);
        if (dragging_) {
            endTouch(event);
            return deliver(event, "onDragEnd");
        }
        // The timer is unset when cancelHold() was called during the touch, so a caller that drops
        // the hold also suppresses the tap; only "onEnd" is delivered.
        if (!holdTimer_) {
            endTouch(event);
            return true;
        }
        endTouch(event);
        return deliver(event, "onTap");
    }
    if (phase == "cancelled") {
        setFocus(event, false);
        endTouch(event);
        return deliver(event, "onCancelled");
    }
    return true;
}

}  // namespace core
