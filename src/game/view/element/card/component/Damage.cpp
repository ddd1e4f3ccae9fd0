/*
 * Fills the options with the damage pictures, size and text offset, then constructs the badge and
 * builds it.
 */
#include "game/view/element/card/component/Damage.h"

namespace game::view::element::card::component {

std::shared_ptr<Damage> Damage::create(std::optional<double> value, std::optional<std::string> fontColor, bool snapshot) {
    AbstractValueOptions o;
    o.snapshot = snapshot;
    o.value = value;
    o.fontColor = std::move(fontColor);
    o.fontSize = "compactCardValues";
    o.imageActive = "game/assets/img/ui/card/compact/damage.png";
    o.imageInactive = "game/assets/img/ui/card/compact/damage_inactive.png";
    o.width = WIDTH;
    o.height = HEIGHT;
    o.textOffsetX = 0;
    o.textOffsetY = 4;
    auto badge = platform::makeDisplayObject<Damage>(std::move(o));
    // A separate step, since the constructor only hands the options to AbstractValue; a badge made
    // without create() has not been built.
    badge->build();
    return badge;
}

}  // namespace game::view::element::card::component
