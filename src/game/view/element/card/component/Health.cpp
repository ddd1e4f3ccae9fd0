/*
 * Fills the options with the health pictures, size and text offset, then constructs the badge and
 * builds it.
 */
#include "game/view/element/card/component/Health.h"

namespace game::view::element::card::component {

std::shared_ptr<Health> Health::create(std::optional<double> value, std::optional<std::string> fontColor, bool snapshot) {
    AbstractValueOptions o;
    o.snapshot = snapshot;
    o.value = value;
    o.fontColor = std::move(fontColor);
    o.fontSize = "compactCardValues";
    o.imageActive = "game/assets/img/ui/card/compact/health.png";
    o.imageInactive = "game/assets/img/ui/card/compact/health_inactive.png";
    o.width = WIDTH;
    o.height = HEIGHT;
    o.textOffsetX = 0;
    o.textOffsetY = 1;
    // The options are moved into the badge and must not be read after this; build() then works on
    // the constructed object.
    auto badge = platform::makeDisplayObject<Health>(std::move(o));
    badge->build();
    return badge;
}

}  // namespace game::view::element::card::component
