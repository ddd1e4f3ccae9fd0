/*
 * Turns SDL events, or input injected by direct calls, into events for display objects and the
 * runtime. handleSdlEvent converts positions to content points and hands mouse and fingers to
 * injectTouch, which keeps a record of the touches now down and passes a DisplayEvent to deliver.
 * A touch has to start with "began": that creates the record the later phases look up, and "ended"
 * or "cancelled" drops it along with the touch's own focus. Listeners run inside these calls and
 * may call back in.
 */
#include "platform/display/Input.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <stdexcept>

#include <SDL.h>

#include "platform/display/Display.h"
#include "platform/runtime/Runtime.h"

namespace platform {

namespace {
constexpr int MOUSE_TOUCH_ID = 0;  // fingers count from 1

bool knownPhase(const std::string& p) { return p == "began" || p == "moved" || p == "ended" || p == "cancelled"; }
}  // namespace

// Without a runtime the time stays 0, so quick taps are then told apart by distance alone.
double Input::now() const { return Runtime::exists() ? Runtime::current().nowMs() : 0; }

void Input::setFocus(const DisplayObjectPtr& object, std::optional<int> touchId) {
    if (!touchId) {
        // Setting the general focus also drops the focuses of single touches, which would
        // otherwise win in focus().
        focus_.clear();
        focusAll_ = object;
        return;
    }
    if (object) focus_[*touchId] = object;
    else focus_.erase(*touchId);
}

DisplayObjectPtr Input::focus(int touchId) const {
    // The touch's own focus comes before the general one. An object that has died or been removed
    // is passed over, so the touch falls back to the general focus and then to hit testing.
    if (auto it = focus_.find(touchId); it != focus_.end())
        if (auto p = it->second.lock(); p && !p->isRemoved()) return p;
    if (auto p = focusAll_.lock(); p && !p->isRemoved()) return p;
    return nullptr;
}

bool Input::deliver(const DisplayEvent& e, const DisplayObjectPtr& target) {
    // With a target its answer is final: an unhandled event does not go on to the objects under
    // the point or to the stage.
    if (target) return target->dispatchEvent(e);
    std::vector<DisplayObjectPtr> hits;
    const auto& stage = display_.stage();
    stage->hitTest({e.x, e.y}, Matrix{}, hits);
    if (hits.empty() || hits.back() != stage) hits.push_back(stage);  // the stage covers the screen
    for (const auto& o : hits) {
        // Checked at delivery because a listener called earlier in this loop may have removed an
        // object that was hit; the list keeps the objects alive meanwhile.
        if (o->isRemoved() || !o->hasEventListener(e.name)) continue;
        if (o->dispatchEvent(e)) return true;
    }
    return false;
}

bool Input::injectTouch(const std::string& phase, double x, double y, int id) {
    if (!knownPhase(phase)) throw std::invalid_argument("injectTouch: unknown phase \"" + phase + "\"");
    const double t = now();
    if (phase == "began") {
        if (touches_.count(id)) return false;  // already down
        // With multitouch off, a second finger gets no record while the first is held, so its
        // later phases are refused below as well. Lifting the first finger does not promote it; it
        // has to begin again.
        if (!multitouch_ && primary_) return false;
        if (!multitouch_) primary_ = id;
        touches_[id] = Touch{x, y, t, false};
    } else if (!touches_.count(id)) {
        return false;  // a finger that does not count
    }
    Touch& touch = touches_[id];
    // Measured from the start, not from the last position, and never reset: a touch that wanders
    // off and comes back is no tap. From (100, 100) to (108, 106) is exactly 10 and still a tap.
    if (std::hypot(x - touch.xStart, y - touch.yStart) > TAP_SLOP) touch.moved = true;

    DisplayEvent e;
    e.name = "touch";
    e.phase = phase;
    e.id = id;
    e.x = x;
    e.y = y;
    e.xStart = touch.xStart;
    e.yStart = touch.yStart;
    e.time = t;
    const bool handled = deliver(e, focus(id));

    if (phase == "ended" || phase == "cancelled") {
        // Looked up afresh because a listener may have ended this touch through a nested call,
        // which leaves the reference above dangling.
        auto it = touches_.find(id);
        if (it == touches_.end()) return handled;  // a listener ended it already
        const Touch done = it->second;
        touches_.erase(it);
        // The general focus is left in place; it lasts until setFocus changes it or its object
        // goes.
        focus_.erase(id);
        if (primary_ == id) primary_.reset();
        if (phase == "ended" && !done.moved) {
            // Compared with the previous tap, not the first of the series: taps at 1000, 1300 and
            // 1600 ms in one place count 1, 2, 3, and one at 2000 ms starts again at 1.
            if (t - lastTapTime_ <= MULTI_TAP_MS && std::hypot(x - lastTapX_, y - lastTapY_) <= MULTI_TAP_DISTANCE) ++tapCount_;
            else tapCount_ = 1;
            lastTapTime_ = t;
            lastTapX_ = x;
            lastTapY_ = y;
            DisplayEvent tap = e;
            tap.name = "tap";
            tap.phase.clear();
            tap.numTaps = tapCount_;
            // A tap is hit-tested even if the touch had a focus, and it is sent whether or not the
            // touch was handled. Its result does not change the return value.
            deliver(tap, nullptr);
        }
    }
    return handled;
}

bool Input::injectKey(const std::string& keyName, const std::string& phase) {
    if (!Runtime::exists()) return false;
    return Runtime::current().events().dispatchEvent(Event{event::KEY, {{"keyName", keyName}, {"phase", phase}}});
}

bool Input::injectMouseWheel(double x, double y, double scrollX, double scrollY) {
    // The objects under the pointer first, top-down; the runtime's event when none takes it.
    DisplayEvent e;
    e.name = "mouseWheel";
    e.x = x;
    e.y = y;
    e.scrollX = scrollX;
    e.scrollY = scrollY;
    e.time = now();
    if (deliver(e, nullptr)) return true;
    if (!Runtime::exists()) return false;
    return Runtime::current().events().dispatchEvent(
        Event{event::MOUSE_WHEEL, {{"x", x}, {"y", y}, {"scrollX", scrollX}, {"scrollY", scrollY}}});
}

std::string Input::keyNameFor(int sdlKeycode) {
    if (sdlKeycode == SDLK_ESCAPE || sdlKeycode == SDLK_AC_BACK) return "back";
    std::string name = SDL_GetKeyName(static_cast<SDL_Keycode>(sdlKeycode));
    // tolower needs a value in the unsigned char range; a plain char may be negative for the UTF-8
    // bytes of some key names.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name.empty() ? "unknown" : name;
}

int Input::touchIdForFinger(long long fingerId, bool create) {
    if (auto it = fingers_.find(fingerId); it != fingers_.end()) return it->second;
    // Moves and lifts of a finger whose press was not seen get -1, which the caller drops. Numbers
    // are not reused: a finger pressed again after lifting gets the next one.
    if (!create) return -1;
    const int id = nextFingerId_++;
    fingers_[fingerId] = id;
    return id;
}

namespace {
// SDL's window coordinates (points on high-density screens) in drawable pixels.
Point windowPixels(Uint32 windowId, double wx, double wy) {
    SDL_Window* w = SDL_GetWindowFromID(windowId);
    if (!w) return {wx, wy};
    int pw = 0, ph = 0, sw = 0, sh = 0;
    SDL_GL_GetDrawableSize(w, &pw, &ph);
    SDL_GetWindowSize(w, &sw, &sh);
    // Guards the division and keeps the point unscaled when a size is not known. Normally x = 400
    // in a window 800 wide with 1600 drawable pixels becomes 800.
    if (sw <= 0 || sh <= 0 || pw <= 0 || ph <= 0) return {wx, wy};
    return {wx * pw / sw, wy * ph / sh};
}
}  // namespace

bool Input::handleSdlEvent(const SDL_Event& ev) {
    switch (ev.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // SDL also reports touches as mouse events under this id; taking them would count a
            // finger twice.
            if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) return false;
            const Point px = windowPixels(ev.button.windowID, ev.button.x, ev.button.y);
            const Point p = display_.windowToContent(px.x, px.y);
            const bool down = ev.type == SDL_MOUSEBUTTONDOWN;
            // A repeated press or release is swallowed, so injectTouch sees presses and releases
            // in turn.
            if (down == mouseDown_) return true;
            mouseDown_ = down;
            injectTouch(down ? "began" : "ended", p.x, p.y, MOUSE_TOUCH_ID);
            return true;
        }
        case SDL_MOUSEMOTION: {
            if (ev.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) return false;
            const Point px = windowPixels(ev.motion.windowID, ev.motion.x, ev.motion.y);
            const Point p = display_.windowToContent(px.x, px.y);
            injectTouch("moved", p.x, p.y, MOUSE_TOUCH_ID);
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const int ww = display_.windowWidth(), wh = display_.windowHeight();
            // SDL gives finger positions as fractions of the window: 0.5 in a width of 1080 is
            // 540.
            const Point p = display_.windowToContent(ev.tfinger.x * ww, ev.tfinger.y * wh);
            const long long finger = static_cast<long long>(ev.tfinger.fingerId);
            const int id = touchIdForFinger(finger, ev.type == SDL_FINGERDOWN);
            if (id < 0) return true;
            const char* phase = ev.type == SDL_FINGERDOWN ? "began" : ev.type == SDL_FINGERMOTION ? "moved" : "ended";
            injectTouch(phase, p.x, p.y, id);
            // Forgotten after delivery, since SDL may use the same finger id for a later press.
            if (ev.type == SDL_FINGERUP) fingers_.erase(finger);
            return true;
        }
        case SDL_MOUSEWHEEL: {
            int mx = 0, my = 0;
            SDL_GetMouseState(&mx, &my);
            const Point px = windowPixels(ev.wheel.windowID, mx, my);
            const Point p = display_.windowToContent(px.x, px.y);
            // SDL counts y positive away from the user unless the direction is flipped. A y of 1
            // thus gives scrollY -1 normally and 1 when flipped.
            const double flip = ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
            // Positive scrollY: the wheel turned towards the user.
            injectMouseWheel(p.x, p.y, flip * ev.wheel.x, -flip * ev.wheel.y);
            return true;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Auto-repeat of a held key sends nothing but still counts as input's event.
            if (ev.key.repeat) return true;
            injectKey(keyNameFor(ev.key.keysym.sym), ev.type == SDL_KEYDOWN ? "down" : "up");
            return true;
        }
        default:
            return false;
    }
}

}  // namespace platform
