/*
 * Makes one half of a switch, its image path fixed at construction apart from the state: with no
 * options given, the active image is "filter/fire/on/active". A border is added only when a width
 * is given.
 */
#include "game/view/element/button/Switch.h"

namespace game::view::element::button {

std::shared_ptr<Switch> Switch::create(SwitchOptions options) {
    auto button = platform::makeDisplayObject<Switch>(options);
    button->build();
    button->setState("active");
    if (options.borderWidth) button->setBorder(*options.borderWidth);
    return button;
}

Switch::Switch(SwitchOptions o)
    : Abstract("switch", std::move(o.onPress), "jpg"),
      switchType(o.type.value_or("filter")),
      subtype(o.subtype.value_or("fire")),
      position(o.state.value_or("on")) {}

}  // namespace game::view::element::button
