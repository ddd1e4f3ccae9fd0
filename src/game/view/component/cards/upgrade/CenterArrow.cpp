/*
 * Builds the arrow between the two cards, an image with an optional "left/right" step count
 * centred over it.
 */
#include "game/view/component/cards/upgrade/CenterArrow.h"

#include "core/AssetLoader.h"

namespace game::view::component::cards::upgrade {

std::shared_ptr<CenterArrow> CenterArrow::create(double leftValue, double rightValue) {
    auto arrow = platform::makeDisplayObject<CenterArrow>();
    arrow->image = core::AssetLoader::instance().newImageRect(IMAGE, WIDTH, HEIGHT);
    arrow->insert(arrow->image);
    // Values 2 and 5 give "2/5", and equal values still show. A left value above the right one,
    // such as 2 and 0, leaves the arrow bare and text null.
    if (leftValue <= rightValue) {
        arrow->text = core::widget::Text::create(
            core::widget::Text::numberText(leftValue) + "/" + core::widget::Text::numberText(rightValue),
            {.width = WIDTH, .height = HEIGHT, .fontSize = "header2", .fontColor = "beige", .verticalAlign = "center",
             .horizontalAlign = "center"});
        arrow->insert(arrow->text);
    }
    return arrow;
}

}  // namespace game::view::component::cards::upgrade
