#pragma once
// Touches, taps, the mouse wheel and keys. Touches are hit-tested top-down on the stage and
// delivered as "touch" events to the listeners of each object under the point until one returns
// true; a touch whose focus was set goes to its focus object alone. A touch that ends near where it
// began also sends a "tap" (numTaps counts quick taps at one place). The mouse wheel goes as a
// "mouseWheel" event to the objects under the pointer in the same way, and to the runtime's event
// "mouseWheel" when none of them handles it; keys go to the runtime's event "key".
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/display/DisplayObject.h"

union SDL_Event;

namespace platform {

class Display;

class Input {
public:
    explicit Input(Display& display) : display_(display) {}

    // A touch at a content point; phase "began", "moved", "ended" or "cancelled". Returns whether
    // a listener handled it.
    bool injectTouch(const std::string& phase, double x, double y, int id = 0);
    // A key by its name ("back", "a", "return", ...), phase "down" or "up". Returns whether a
    // listener of the runtime's "key" event handled it.
    bool injectKey(const std::string& keyName, const std::string& phase = "down");
    bool injectMouseWheel(double x, double y, double scrollX, double scrollY);

    // Translates an SDL event (window pixels through the letterbox into content points). Returns
    // whether the event was one of input's.
    bool handleSdlEvent(const SDL_Event& event);
    // The name a key gets: "back" for Escape and the Android back key, else SDL's name in lower case.
    static std::string keyNameFor(int sdlKeycode);

    // Later phases of touch `touchId` (of every touch when none is given) go to `object` alone;
    // null releases that focus (every focus when no touch is given).
    void setFocus(const DisplayObjectPtr& object, std::optional<int> touchId = std::nullopt);
    DisplayObjectPtr focus(int touchId) const;

    // Off (the default): only the first finger down counts until it is lifted.
    void setMultitouch(bool on) { multitouch_ = on; }
    bool multitouch() const { return multitouch_; }

    // Points a touch may move and still be a tap; milliseconds and points between taps that count
    // as one multi-tap.
    static constexpr double TAP_SLOP = 10;
    static constexpr double MULTI_TAP_MS = 350;
    static constexpr double MULTI_TAP_DISTANCE = 30;

private:
    struct Touch {
        double xStart = 0, yStart = 0;
        double startTime = 0;
        bool moved = false;
    };
    bool deliver(const DisplayEvent& e, const DisplayObjectPtr& focus);
    int touchIdForFinger(long long fingerId, bool create);
    double now() const;

    Display& display_;
    bool multitouch_ = false;
    std::map<int, Touch> touches_;
    std::map<int, std::weak_ptr<DisplayObject>> focus_;
    std::weak_ptr<DisplayObject> focusAll_;
    std::optional<int> primary_;  // the one counted touch while multitouch is off
    std::map<long long, int> fingers_;
    int nextFingerId_ = 1;
    bool mouseDown_ = false;
    double lastTapTime_ = -1e18, lastTapX_ = 0, lastTapY_ = 0;
    int tapCount_ = 0;
};

}  // namespace platform
