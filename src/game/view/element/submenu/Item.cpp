/*
 * Draws a menu entry by asking its menu for the picture of the current state and laying the text
 * over it. Each state change replaces both objects.
 */
#include "game/view/element/submenu/Item.h"

#include "game/view/element/Submenu.h"

namespace game::view::element::submenu {

std::shared_ptr<Item> Item::create(Submenu& menu, ItemOptions options) {
    auto item = platform::makeDisplayObject<Item>();
    // A plain pointer that does not keep the menu alive: the menu must exist whenever setState
    // runs.
    item->menu = &menu;
    item->options = std::move(options);
    item->addEventListener("tap", [](const platform::DisplayEvent&) { return true; });
    // Needs the menu and options set above.
    item->setState("active");
    return item;
}

void Item::setState(const std::string& newState) {
    state = newState;
    if (image) image->removeSelf();
    if (label) label->removeSelf();
    // Fetched before the label, which takes its size from the picture.
    image = menu->getMenuItem(state, *this);
    insert(image);
    auto color = options.color.find(state);
    // A state without a colour entry falls back to black.
    label = core::widget::Text::create(options.text, {.width = image->contentWidth(),
                                                      .height = image->contentHeight(),
                                                      .fontSize = "header3",
                                                      .fontColor = color != options.color.end() ? color->second : "black",
                                                      .verticalAlign = "center",
                                                      .horizontalAlign = "center"});
    insert(label);
}

}  // namespace game::view::element::submenu
