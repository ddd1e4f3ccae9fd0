/*
 * Creates icon buttons, building each before its first state is set; the constructor takes the
 * caller's icon name or falls back to defaultIcon.
 */
#include "game/view/element/button/Icon.h"

namespace game::view::element::button {

std::shared_ptr<Icon> Icon::create(IconOptions options) {
    auto button = platform::makeDisplayObject<Icon>(std::move(options));
    button->build();
    button->setState("active");
    return button;
}

Icon::Icon(IconOptions o, const char* defaultIcon)
    : Abstract("icon", std::move(o.onPress), "jpg"), icon(o.icon.value_or(defaultIcon)) {}

}  // namespace game::view::element::button
