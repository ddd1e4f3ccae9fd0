#include "game/view/overlay/card/detail/DetailCallout.h"

#include <algorithm>

#include "core/widget/Text.h"
#include "game/view/element/box/OrangeBright.h"
#include "game/view/element/card/Support.h"
#include "game/view/element/card/component/AbilityIcon.h"

namespace game::view::overlay::card::detail {

std::shared_ptr<DetailCallout> DetailCallout::create(const std::string& abilityName) {
    auto c = platform::makeDisplayObject<DetailCallout>();
    c->abilityName = abilityName;
    c->insert(element::box::OrangeBright::create(element::box::BoxOptions{.width = BOX_WIDTH, .height = BOX_HEIGHT}));
    auto icon = c->icon = element::card::component::AbilityIcon::create(abilityName, "big");
    icon->x = 10;
    icon->y = (BOX_HEIGHT - 81) / 2;
    c->insert(icon);
    const double left = 81 + 20;
    auto block = platform::Group::create();
    // The texts are fitted inside the box: the headline on one line above the description's top,
    // the description into what is left under it, both from their table sizes down.
    core::widget::TextOptions h;
    h.width = BOX_WIDTH - left - TEXT_MARGIN;
    h.height = DESCRIPTION_Y;
    h.fontColor = "darkGrey";
    h.fontSize = "fittedHeader3";
    h.horizontalAlign = "left";
    h.multiline = true;
    block->insert(core::widget::Text::create(element::card::translate("cardSpecial", abilityName), h));
    core::widget::TextOptions d = h;
    d.fontSize = "fittedText";
    d.y = DESCRIPTION_Y;
    d.height = BOX_HEIGHT - 2 * TEXT_MARGIN - DESCRIPTION_Y;
    block->insert(core::widget::Text::create(element::card::translate("cardSpecialDescription", abilityName), d));
    block->x = left;
    block->y = std::max(TEXT_MARGIN, (BOX_HEIGHT - block->height()) / 2);
    c->insert(block);
    return c;
}

}  // namespace game::view::overlay::card::detail
