/*
 * Lays out a character's values as a badge with three text lines to its right and an experience
 * bar below. Positions are computed from the measured sizes of the parts already made, so the
 * order of creation matters. Values are read once, and later changes of the character do not reach
 * the group from here.
 */
#include "game/view/overlay/account/accountInfo/AccountValues.h"

#include <algorithm>

#include "game/model/Character.h"
#include "game/model/Translate.h"

namespace game::view::overlay::account::accountInfo {

std::shared_ptr<AccountValues> AccountValues::create(const model::Character& character) {
    auto values = platform::makeDisplayObject<AccountValues>();
    values->badge = element::account::WithXp::create({.showXp = false});
    // The badge hides its experience part, so 0 of 1 is only a filler; the bar below does the
    // reverse with level 0.
    values->badge->setLevelXp(character.level.get(), 0, 1);
    values->insert(values->badge);
    const double left = values->badge->contentWidth() + 20;
    values->name = core::widget::Text::create(character.getName(),
                                              {.fontType = "Amarante", .fontSize = "header3", .fontColor = "darkGrey"});
    values->name->x = left;
    values->insert(values->name);
    const core::widget::TextOptions line{.fontType = "Amarante", .fontSize = "text", .fontColor = "darkGrey"};
    values->rating = element::text::TextNumber::create(model::translate("general", "rating") + ": ", character.rating.get(), line);
    values->rating->x = left;
    values->rating->y = values->name->contentHeight() + 4;
    values->insert(values->rating);
    values->rank = element::text::TextNumber::create(model::translate("general", "rank") + ": ", character.league.get(), line);
    values->rank->x = left;
    values->rank->y = values->rating->y + values->rating->contentHeight() + 2;
    values->insert(values->rank);
    values->xpBar = element::account::WithXp::create({.showLevel = false});
    values->xpBar->setLevelXp(0, character.xp.get(), character.xpMax.get());
    // Starts 10 points under the taller column: a badge 90 high beside lines ending at 80 puts it
    // at 100.
    values->xpBar->y = std::max(values->badge->contentHeight(), values->rank->y + values->rank->contentHeight()) + 10;
    values->insert(values->xpBar);
    return values;
}

}  // namespace game::view::overlay::account::accountInfo
