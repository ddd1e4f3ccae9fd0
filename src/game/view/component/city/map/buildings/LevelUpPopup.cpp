/*
 * Builds the banner in one pass: a box as background, then a single line of centred text, inserted
 * after it so that it is drawn on top. The sentence is translated once, with the building's name
 * and the new level filled in, and is not updated later.
 */
#include "game/view/component/city/map/buildings/LevelUpPopup.h"

#include "core/helper/stringHelper.h"
#include "core/widget/Text.h"
#include "game/model/Translate.h"
#include "game/view/component/city/map/buildings/Rules.h"
#include "game/view/element/box/OrangeBright.h"

namespace game::view::component::city::map::buildings {

std::shared_ptr<LevelUpPopup> LevelUpPopup::create(int buildingId, double newLevel) {
    auto popup = platform::makeDisplayObject<LevelUpPopup>();
    popup->insert(element::box::OrangeBright::create({.width = WIDTH, .height = HEIGHT}));
    popup->text_ = model::translate("building", "levelup",
                                    {{"name", buildingName(buildingId)}, {"level", core::helper::stringHelper::numberToText(newLevel)}});
    auto text = core::widget::Text::create(popup->text_, {.width = 320,
                                                          .height = 80,
                                                          .multiline = false,
                                                          .fontSize = "header2",
                                                          .fontColor = "darkGrey",
                                                          .verticalAlign = "center",
                                                          .horizontalAlign = "center"});
    // Centres the text area in the box: 40 + 320 + 40 makes the width of 400, 10 + 80 + 10 the
    // height of 100.
    text->x = 40;
    text->y = 10;
    popup->insert(text);
    return popup;
}

}  // namespace game::view::component::city::map::buildings
