#pragma once
// A gesture recogniser bound to one display object: it turns the touch phases of the object into
// the events "onBegin", "onEnd", "onTap", "onHold", "onDragStart", "onDragging", "onDragEnd" and
// "onCancelled", each delivered to at most one listener (the one of its name, else "default").
// A listener gets the platform's touch event with `name` set to the listener name; its result tells
// whether the touch counts as handled.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/display/DisplayObject.h"
#include "platform/runtime/Timers.h"

namespace core {

using TouchEvent = platform::DisplayEvent;
using TouchListener = std::function<bool(const TouchEvent& event)>;

class TouchHandler {
public:
    static constexpr double LONG_PRESS_THRESHOLD_MS = 250;
    static constexpr double SCROLL_DEADZONE = 15;

    // Listens to the object's touches and to its removal, which deactivates the handler.
    explicit TouchHandler(const platform::DisplayObjectPtr& object);
    ~TouchHandler();
    TouchHandler(const TouchHandler&) = delete;
    TouchHandler& operator=(const TouchHandler&) = delete;

    // Sets the listener of that name, replacing an earlier one.
    void addTouchListener(const std::string& name, TouchListener onCall);
    // Removes the listener of that name; the function plays no part.
    void removeTouchListener(const std::string& name, const TouchListener& onCall = nullptr);
    bool hasTouchListener(const std::string& name) const { return listeners_.count(name) != 0; }

    // While deactivated every touch is reported handled, nothing is delivered and a due hold is dropped.
    void activate() { activated_ = true; }
    void deactivate() { activated_ = false; }
    bool isActivated() const { return activated_; }

    // The object it listens on (null once the object is gone).
    platform::DisplayObjectPtr object() const { return object_.lock(); }

    // The handler's reaction to one touch event of the object.
    bool onTouch(const TouchEvent& event);
    // Drops the hold that the touch under way would report.
    void cancelHold();

private:
    bool deliver(TouchEvent event, const std::string& name);
    void endTouch(const TouchEvent& event);
    void onHoldDue();
    bool hasDragListener() const;
    void setFocus(const TouchEvent& event, bool take);
    platform::DisplayObjectPtr currentFocus(const TouchEvent& event) const;

    std::weak_ptr<platform::DisplayObject> object_;
    std::map<std::string, TouchListener> listeners_;
    bool activated_ = true;
    bool dragging_ = false;
    bool dragAllowed_ = true;
    std::optional<platform::TimerHandle> holdTimer_;
    TouchEvent beganEvent_;
    std::string timerTag_;
    platform::DisplayObject::ListenerId touchListener_ = 0;
    platform::DisplayObject::ListenerId finalizeListener_ = 0;
};

}  // namespace core
