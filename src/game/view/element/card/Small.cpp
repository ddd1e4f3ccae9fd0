/*
 * Opens the card detail overlay on a hold, as long as a flag that follows the visible face allows
 * it. Turning to the back clears the flag and turning to the front sets it, so a hidden card
 * cannot be inspected.
 */
#include "game/view/element/card/Small.h"

#include "game/view/element/card/Support.h"

namespace game::view::element::card {

void Small::buildSmall() {
    touchHandler = std::make_shared<core::TouchHandler>(shared_from_this());
    // A strong pointer in the listener would close a cycle through touchHandler and keep the card
    // alive.
    std::weak_ptr<Small> weak = std::static_pointer_cast<Small>(shared_from_this());
    touchHandler->addTouchListener("onHold", [weak](const core::TouchEvent&) {
        auto self = weak.lock();
        if (!self || self->isRemoved() || !self->tapForDetail) return false;
        const platform::Point centre = self->localToContent(self->getWidth() / 2, self->getHeight() / 2);
        showGameOverlay(DETAIL_OVERLAY, {{"model", modelRef(self->model)}, {"startX", centre.x}, {"startY", centre.y}},
                        false, 0);
        return true;
    });
}

void Small::showBack() {
    Abstract::showBack();
    tapForDetail = false;
}

void Small::showFront() {
    Abstract::showFront();
    tapForDetail = true;
}

void Small::onRemove() {
    Abstract::onRemove();
    // The handler is null when buildSmall never ran.
    if (touchHandler) touchHandler->removeTouchListener("onHold");
}

}  // namespace game::view::element::card
