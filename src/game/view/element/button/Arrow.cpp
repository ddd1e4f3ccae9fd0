/*
 * Creates arrow buttons and names their frames from direction, colour and state; create builds the
 * button before it sets the first state.
 */
#include "game/view/element/button/Arrow.h"

namespace game::view::element::button {

std::shared_ptr<Arrow> Arrow::create(ArrowOptions options) {
    auto button = platform::makeDisplayObject<Arrow>(std::move(options));
    button->build();
    button->setState("active");
    return button;
}

Arrow::Arrow(ArrowOptions o)
    : Abstract("arrow", std::move(o.onPress), "jpg"), color(o.color.value_or("green")), direction(o.direction.value_or("left")) {}

std::string Arrow::getImageName(const std::string& state) {
    // The inactive frame has no colour part, so left arrows of every colour share "left/inactive".
    if (state == "inactive") return direction + "/inactive";
    return direction + "/" + color + "/" + state;
}

}  // namespace game::view::element::button
