/*
 * Fills the options with the level picture, size and text offset, then constructs the badge and
 * builds it.
 */
#include "game/view/element/card/component/Level.h"

namespace game::view::element::card::component {

std::shared_ptr<Level> Level::create(std::optional<double> value, std::optional<std::string> fontColor, bool snapshot) {
    AbstractValueOptions o;
    o.snapshot = snapshot;
    o.value = value;
    o.fontColor = std::move(fontColor);
    o.fontSize = "compactCardValues";
    o.imageActive = "game/assets/img/ui/card/compact/level.png";
    // The same path as imageActive, so the picture stays the same whichever of the two is chosen.
    o.imageInactive = "game/assets/img/ui/card/compact/level.png";
    o.width = WIDTH;
    o.height = HEIGHT;
    o.textOffsetX = 0;
    o.textOffsetY = 3;
    auto badge = platform::makeDisplayObject<Level>(std::move(o));
    badge->build();
    return badge;
}

}  // namespace game::view::element::card::component
