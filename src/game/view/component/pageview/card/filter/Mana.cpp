/*
 * Builds the images of the mana drop-down: a header, a footer and one image for each item and
 * state, each loaded at the fixed sizes of the class. The base submenu asks for them through the
 * overridden getters.
 */
#include "game/view/component/pageview/card/filter/Mana.h"

#include "core/AssetLoader.h"
#include "platform/display/Image.h"

namespace game::view::component::pageview::card::filter {

// build() runs on the finished object, outside the constructor, so the overrides below are the
// ones in force.
std::shared_ptr<Mana> Mana::create() {
    auto m = platform::makeDisplayObject<Mana>();
    m->build();
    return m;
}

platform::DisplayObjectPtr Mana::getHeader() {
    return core::AssetLoader::instance().newImageRect("game/assets/img/ui/submenu/header.png", WIDTH, HEADER_HEIGHT);
}

platform::DisplayObjectPtr Mana::getFooter() {
    return core::AssetLoader::instance().newImageRect("game/assets/img/ui/submenu/footer.png", WIDTH, FOOTER_HEIGHT);
}

platform::DisplayObjectPtr Mana::getMenuItem(const std::string& state, const element::submenu::Item& item) {
    // Only the fixed suffix of this menu's own items reaches the file name.
    const auto& extra = item.options.extra;
    // Another suffix, or an extra that is not an object, gives the plain image.
    const bool arrow = extra.is_object() && extra.value("spriteSuffix", "") == "_arrow";
    // An unknown state falls back to "active": "pressed" with the arrow gives
    // item_pressed_arrow.png, "hover" without it gives item_active.png.
    const std::string st = state == "pressed" || state == "inactive" ? state : "active";
    return core::AssetLoader::instance().newImageRect("game/assets/img/ui/submenu/item_" + st + (arrow ? "_arrow" : "") + ".png",
                                                      WIDTH, ITEM_HEIGHT);
}

}  // namespace game::view::component::pageview::card::filter
