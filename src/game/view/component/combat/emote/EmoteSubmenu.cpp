/*
 * Supplies the emote drop-down's artwork to the generic submenu through its overrides. Each piece
 * is a fresh image from one directory at the fixed width, so the pieces line up.
 */
#include "game/view/component/combat/emote/EmoteSubmenu.h"

#include "game/view/element/card/Support.h"

namespace game::view::component::combat::emote {

std::shared_ptr<EmoteSubmenu> EmoteSubmenu::create() {
    auto m = platform::makeDisplayObject<EmoteSubmenu>();
    m->build();
    return m;
}

platform::DisplayObjectPtr EmoteSubmenu::getHeader() {
    return element::card::image(std::string(DIRECTORY) + "border_top.png", WIDTH, HEADER_HEIGHT);
}

platform::DisplayObjectPtr EmoteSubmenu::getFooter() {
    return element::card::image(std::string(DIRECTORY) + "border_bottom.png", WIDTH, FOOTER_HEIGHT);
}

platform::DisplayObjectPtr EmoteSubmenu::getMenuItem(const std::string& state, const element::submenu::Item&) {
    // Any state other than "pressed" falls back to "active", so a new state name needs no image of
    // its own.
    const std::string shown = state == "pressed" ? "pressed" : "active";
    return element::card::image(std::string(DIRECTORY) + "item_" + shown + ".png", WIDTH, ITEM_HEIGHT);
}

}  // namespace game::view::component::combat::emote
