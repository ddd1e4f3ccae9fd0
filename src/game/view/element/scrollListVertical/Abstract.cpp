/*
 * Ties a list item's view to the loading of its row: loadResources puts the view from createItem
 * into a new stack, and unloadResources removes both. The hold listener added in build stays
 * through this until finalize.
 */
#include "game/view/element/scrollListVertical/Abstract.h"

namespace game::view::element::scrollListVertical {

void Abstract::build() {
    Item::build();
    touchHandler->addTouchListener("onHold", [this](const core::TouchEvent& e) { return onHold(e); });
}

platform::Point Abstract::screenCentre() const { return localToContent(itemWidth() / 2, itemHeight() / 2); }

void Abstract::loadResources() {
    stack = core::widget::Group::create();
    insert(stack);
    item = createItem(model);
    // createItem may give null, as the base version does, and the stack then stays empty.
    if (item) stack->add(item);
}

void Abstract::unloadResources() {
    if (item) item->removeSelf();
    item = nullptr;
    if (stack) stack->removeSelf();
    stack = nullptr;
}

void Abstract::finalize() {
    if (touchHandler) touchHandler->removeTouchListener("onHold");
    Item::finalize();
}

}  // namespace game::view::element::scrollListVertical
