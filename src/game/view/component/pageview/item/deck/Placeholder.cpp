/*
 * Draws an empty deck place and passes taps on its picture to tapped(), which subclasses may
 * override. build() must run after construction, since it takes a weak pointer to the object.
 */
#include "game/view/component/pageview/item/deck/Placeholder.h"

namespace game::view::component::pageview::item::deck {

std::shared_ptr<Placeholder> Placeholder::create(std::function<void()> onTap, double defaultAlpha) {
    auto p = platform::makeDisplayObject<Placeholder>(std::move(onTap), defaultAlpha);
    p->build();
    return p;
}

Placeholder::Placeholder(std::function<void()> tap, double alphaByDefault) : onTap(std::move(tap)), defaultAlpha(alphaByDefault) {}

void Placeholder::build() {
    image = platform::Image::create(IMAGE, WIDTH, HEIGHT);
    image->isHitTestable = true;
    insert(image);
    alpha = defaultAlpha;
    // The handler listens on the image, so the touch area is the picture's.
    touch = std::make_unique<core::TouchHandler>(image);
    std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
    touch->addTouchListener("onTap", [weak](const core::TouchEvent&) {
        if (auto self = std::static_pointer_cast<Placeholder>(weak.lock())) self->tapped();
        return true;
    });
}

void Placeholder::tapped() {
    // The action is optional; without one a tap is handled and does nothing.
    if (onTap) onTap();
}

void Placeholder::setEditable(bool editable) {
    isEditable = editable;
    // With the default of 0.5 the alpha goes to 1 while editable and back to 0.5 afterwards.
    alpha = editable ? 1 : defaultAlpha;
}

}  // namespace game::view::component::pageview::item::deck
