/*
 * Creates tap areas that show no sheet frame, replacing the state image with a nearly transparent
 * rectangle.
 */
#include "game/view/element/button/Invisible.h"

namespace game::view::element::button {

std::shared_ptr<Invisible> Invisible::create(InvisibleOptions options) {
    auto button = platform::makeDisplayObject<Invisible>(std::move(options));
    button->build();
    button->setState("active");
    return button;
}

Invisible::Invisible(InvisibleOptions o)
    : Abstract("icon", std::move(o.onPress), "jpg"), areaWidth(o.width.value_or(50)), areaHeight(o.height.value_or(50)) {}

// Does not call the base handler, which keeps sheet frames out. The previous rectangle is removed
// first, so repeated state changes leave just one.
void Invisible::onStateChange(const std::string&) {
    if (image) image->removeSelf();
    auto rect = platform::Rect::create(areaWidth, areaHeight);
    rect->setFillColor(1, 1, 1, 1);
    rect->alpha = 0.01;
    image = rect;
    insert(image);
}

}  // namespace game::view::element::button
