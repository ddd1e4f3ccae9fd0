/*
 * Creates navigation buttons and freezes their frame while they are locked.
 */
#include "game/view/element/button/Navigation.h"

namespace game::view::element::button {

std::shared_ptr<Navigation> Navigation::create(NavigationOptions options) {
    auto button = platform::makeDisplayObject<Navigation>(std::move(options));
    button->build();
    button->setState("active");
    return button;
}

Navigation::Navigation(NavigationOptions o)
    : Abstract("navigation", std::move(o.onPress), "jpg"), navigationType_(o.type.value_or("mine")) {}

void Navigation::onStateChange(const std::string& state) {
    // A caller who wants a new frame on a locked button must unlock it, set the state and lock it
    // again. A new button is unlocked, so create's "active" takes effect.
    if (locked_) return;
    Abstract::onStateChange(state);
}

}  // namespace game::view::element::button
