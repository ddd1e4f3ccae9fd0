/*
 * Creates a drop-down button, building it before the first state is set; an icon in the options
 * replaces the default.
 */
#include "game/view/element/button/DropDown.h"

namespace game::view::element::button {

std::shared_ptr<DropDown> DropDown::create(IconOptions options) {
    auto button = platform::makeDisplayObject<DropDown>(std::move(options));
    button->build();
    button->setState("active");
    return button;
}

}  // namespace game::view::element::button
