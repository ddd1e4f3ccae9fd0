/*
 * Turns touches into a press: a finger that begins on the button takes the touch focus, and its
 * release inside the bounds runs onPress. The lock time is tested when a touch begins and again
 * when the press fires, so direct calls to triggerPressEvent() obey it too. Drawing is left to the
 * hooks behind setState(), activate() and deactivate().
 */
#include "core/widget/Button.h"

#include "core/helper.h"
#include "platform/display/Display.h"
#include "platform/runtime/Runtime.h"

namespace core::widget {

namespace {
double now() { return platform::Runtime::exists() ? platform::Runtime::current().nowMs() : 0; }
}  // namespace

std::shared_ptr<Button> Button::create(std::function<void()> onPress) {
    auto button = platform::makeDisplayObject<Button>(std::move(onPress));
    // Runs after construction because weak_from_this() yields nothing until a shared_ptr owns the
    // button.
    button->build();
    return button;
}

Button::Button(std::function<void()> press) : onPress(press ? std::move(press) : std::function<void()>(helper::emptyFunction)) {}

void Button::build() {
    // The listener is stored in the button itself, so a shared pointer in it would keep the button
    // alive.
    std::weak_ptr<DisplayObject> weak = weak_from_this();
    addEventListener("touch", [weak](const platform::DisplayEvent& e) {
        auto self = std::static_pointer_cast<Button>(weak.lock());
        return self ? self->onTouch(e) : false;
    });
    // Every tap on the button is consumed.
    addEventListener("tap", [](const platform::DisplayEvent&) { return true; });
}

void Button::deactivate() {
    disabled = true;
    alpha = DEACTIVATED_ALPHA;
    onDeactivate();
}

void Button::activate() {
    disabled = false;
    alpha = 1;
    onActivate();
}

void Button::setState(const std::string& state) { onStateChange(state); }

void Button::triggerPressEvent() {
    const double t = now();
    if (t < pressDelay || disabled) return;
    // A press at 1000 ms sets 1400: a call at 1399 is dropped, one at 1400 passes. Set before
    // onPress runs, so a nested call is refused.
    pressDelay = t + PRESS_LOCK_MS;
    if (onPress) onPress();
}

bool Button::isInside(double px, double py) const {
    // What the button shows, a widened touch area among it, plus the border.
    const auto b = contentBounds();
    if (b.empty) return false;
    return b.xMin - border <= px && px <= b.xMax + border && b.yMin - border <= py && py <= b.yMax + border;
}

bool Button::onTouch(const platform::DisplayEvent& e) {
    auto& input = platform::Display::current().input();
    if (e.phase == "began") {
        if (now() < pressDelay || disabled) return false;
        input.setFocus(shared_from_this(), e.id);
        isFocus = true;
        setState("pressed");
        return true;
    }
    if (!isFocus) return false;
    if (e.phase == "ended" || e.phase == "cancelled") {
        input.setFocus(nullptr, e.id);
        isFocus = false;
        setState("active");
        if (isInside(e.x, e.y)) triggerPressEvent();
    }
    return true;
}

}  // namespace core::widget
