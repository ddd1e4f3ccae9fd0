/*
 * Composes a title and a description into a box sized to fit them, and attaches an arrow that
 * points away from the box. The box and its texts share a group of their own, apart from the
 * arrow, so that positioning can slide them sideways alone. Creation fixes the direction, and
 * positioning depends on it.
 */
#include "game/view/element/Tooltip.h"
#include "core/AssetLoader.h"

#include "core/helper/textHelper.h"
#include "game/view/element/box/OrangeBright.h"
#include "platform/display/Display.h"

namespace game::view::element {
namespace {
// Starts from the shared "info" text settings and drops their height, so that the text's own
// height can be measured for the layout.
core::widget::TextOptions infoText(double width, const char* size, bool multiline) {
    auto o = core::widget::TextOptions::fromJson(core::helper::textHelper::getTextConfig("info"));
    o.width = width;
    o.fontSize = size;
    o.multiline = multiline;
    o.height.reset();
    return o;
}
}  // namespace

std::shared_ptr<Tooltip> Tooltip::create(const std::string& title, const std::string& description,
                                         const std::string& direction) {
    auto tip = platform::makeDisplayObject<Tooltip>();
    tip->direction = direction.empty() ? "bottom" : direction;
    tip->boxGroup = platform::Group::create();
    auto titleText = core::widget::Text::create(title, infoText(BOX_WIDTH - 2 * PADDING_X, "header3", false));
    titleText->x = PADDING_X;
    titleText->y = PADDING_Y;
    auto descriptionText = core::widget::Text::create(description, infoText(BOX_WIDTH - 2 * PADDING_X, "text", true));
    descriptionText->x = PADDING_X;
    descriptionText->y = titleText->y + titleText->contentHeight();
    // The extra 20 is the vertical padding above and below: a 30 high title and a 60 high
    // description make a box 110 high, with 260 of its 300 width for text.
    auto box = box::OrangeBright::create(
        box::BoxOptions{.width = BOX_WIDTH, .height = titleText->contentHeight() + descriptionText->contentHeight() + 20});
    tip->boxGroup->insert(box);
    tip->boxGroup->insert(titleText);
    tip->boxGroup->insert(descriptionText);
    tip->insert(tip->boxGroup);

    tip->arrow = core::AssetLoader::instance().newImageRect("game/assets/img/ui/screenInfo/arrow.png", ARROW_WIDTH, ARROW_HEIGHT);
    tip->arrow->yScale = ARROW_SCALE;
    if (tip->direction == "bottom") {
        // Centres the arrow: (300 - 17) / 2 = 141.5.
        tip->arrow->x = (BOX_WIDTH - ARROW_WIDTH) / 2;
        tip->arrow->y = box->contentHeight();
    } else if (tip->direction == "top") {
        tip->arrow->x = (BOX_WIDTH - ARROW_WIDTH) / 2;
        tip->arrow->yScale = -ARROW_SCALE;  // upside down, its base at y 0
        tip->arrow->y = 0;
    }
    tip->insert(tip->arrow);
    return tip;
}

void Tooltip::setPosition(double px, double py) {
    x = px;
    y = py;
    if (direction == "top") {
        // The upturned arrow reaches 97 * 0.3 = 29.1 above the box, so moving down by that much
        // puts its tip at the requested y.
        y += ARROW_HEIGHT * ARROW_SCALE;
        boxGroup->x -= 90;
    }
    const double screenWidth = platform::Display::current().contentWidth();
    // The bounds are read after x and y are set, since they depend on the new place. On an 800
    // wide screen a box ending at 815 moves 15 left; one starting at -20 moves 20 right.
    const auto b = boxGroup->contentBounds();
    if (b.xMin < 0) boxGroup->x += -b.xMin;
    else if (b.xMax > screenWidth) boxGroup->x -= b.xMax - screenWidth;
}

}  // namespace game::view::element
