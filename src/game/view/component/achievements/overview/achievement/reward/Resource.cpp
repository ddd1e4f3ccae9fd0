/*
 * Shows one reward as a resource icon with its amount below. Both share the same width, the icon
 * centred by its position and the number by its text alignment, so the caller can place the whole
 * as one block.
 */
#include "game/view/component/achievements/overview/achievement/reward/Resource.h"

#include <cmath>

#include "core/AssetLoader.h"
#include "core/helper/stringHelper.h"

namespace game::view::component::achievements::overview::achievement::reward {

std::shared_ptr<Resource> Resource::create(const std::string& type, double amount) {
    auto view = std::make_shared<Resource>();
    // Only the two reward kinds name an icon.
    const std::string kind = type == "premium" ? "premium" : "gold";
    view->icon_ = core::AssetLoader::instance().newImageRect("game/assets/img/ui/resource/" + kind + ".png", ICON_WIDTH, ICON_HEIGHT);
    view->icon_->x = (WIDTH - ICON_WIDTH) / 2;
    view->insert(view->icon_);
    // Fractions are dropped, not rounded: 12.9 is shown as 12.
    view->amount_ = core::widget::Number::create(core::helper::stringHelper::formatNumber(std::floor(amount)),
                                                 {.width = WIDTH,
                                                  .height = AMOUNT_HEIGHT,
                                                  .fontSize = "text",
                                                  .fontColor = "black",
                                                  .verticalAlign = "center",
                                                  .horizontalAlign = "center"});
    // The number starts right where the icon ends, so a change of the icon's height moves it
    // along.
    view->amount_->y = ICON_HEIGHT;
    view->insert(view->amount_);
    return view;
}

}  // namespace game::view::component::achievements::overview::achievement::reward
