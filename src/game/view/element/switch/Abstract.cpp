/*
 * Joins two buttons into one switch by showing one and hiding the other. Each button carries the
 * value that a press on it leads to, so a press needs no look at the current state.
 */
#include "game/view/element/switch/Abstract.h"

namespace game::view::element::switches {

std::shared_ptr<Abstract> Abstract::create(bool state, const std::string& type, const std::string& subtype,
                                           std::function<void(bool)> onChange, double borderWidth) {
    auto s = platform::makeDisplayObject<Abstract>();
    s->build(state, type, subtype, std::move(onChange), borderWidth);
    return s;
}

void Abstract::build(bool initial, const std::string& type, const std::string& subtype,
                     std::function<void(bool)> change, double borderWidth) {
    onChange = std::move(change);
    std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
    auto* self = this;
    // The weak pointer tells whether the switch still exists before the raw pointer is used. The
    // state changes before onChange runs, so the callback already reads the new value from
    // getState.
    auto press = [weak, self](bool newState) {
        return [weak, self, newState] {
            if (weak.expired()) return;
            self->setState(newState);
            if (self->onChange) self->onChange(newState);
        };
    };
    // The "on" half is visible while the state is true, so pressing it switches to false.
    onButton = button::Switch::create(
        {.type = type, .subtype = subtype, .state = "on", .borderWidth = borderWidth, .onPress = press(false)});
    offButton = button::Switch::create(
        {.type = type, .subtype = subtype, .state = "off", .borderWidth = borderWidth, .onPress = press(true)});
    offButton->alpha = 0.4;
    insert(offButton);
    insert(onButton);
    setState(initial);
}

// Needs both buttons, so build calls it last.
void Abstract::setState(bool newState) {
    state = newState;
    onButton->isVisible = state;
    offButton->isVisible = !state;
}

}  // namespace game::view::element::switches
