/*
 * Sizes a box to its text, places it and, if asked, adds an arrow on the side facing the
 * pointed-at point. The text has to be created first, because its measured size sets the size of
 * the box and decides the arrow's direction.
 */
#include "game/view/element/screenInfo/InfoTextBox.h"
#include "core/AssetLoader.h"

#include <cmath>

#include "core/helper/textHelper.h"
#include "game/view/element/box/OrangeBright.h"

namespace game::view::element::screenInfo {

std::shared_ptr<InfoTextBox> InfoTextBox::create(InfoTextBoxOptions o) {
    auto ib = platform::makeDisplayObject<InfoTextBox>();
    auto textOptions = core::widget::TextOptions::fromJson(core::helper::textHelper::getTextConfig(o.textConfig));
    textOptions.width = o.textWidth;
    textOptions.height = o.textHeight;
    ib->text = core::widget::Text::create(o.textMessage, textOptions);
    const double tw = ib->text->contentWidth(), th = ib->text->contentHeight();
    auto b = box::OrangeBright::create(box::BoxOptions{.width = tw + 2 * PADDING_X, .height = th + 2 * PADDING_Y});
    const double bw = b->contentWidth(), bh = b->contentHeight();
    // The align fractions pick the point of the box that lands on the position: 0 is the left or
    // top edge, 1 the right or bottom one. A box 240 wide at x 500 with align 0.5 starts at 380.
    b->x = o.position.x - o.align.x * bw;
    b->y = o.position.y - o.align.y * bh;
    ib->box = b;
    ib->insert(b);

    if (o.pointerPosition) {
        const double dx = o.pointerPosition->x - o.position.x, dy = o.pointerPosition->y - o.position.y;
        const bool level = std::abs(dy) < th / 2, inLine = std::abs(dx) < tw / 2;
        // For a text of 200 by 40, a point at dx 150, dy 10 is level but not in line, so the arrow
        // goes sideways. A point over the text is both and a diagonal one is neither, and both
        // cases get no arrow.
        if (level != inLine) {
            ib->arrow = core::AssetLoader::instance().newImageRect("game/assets/img/ui/screenInfo/arrow.png", ARROW_WIDTH, ARROW_HEIGHT);
            ib->arrow->anchorX = 0.5;
            ib->arrow->anchorY = 0;
            double cx, cy, length, rotation;
            if (level) {
                // With a box 240 wide and dx 150, the arrow starts at cx 120, is 30 long and is
                // turned by 270 to run right.
                cx = std::copysign(bw / 2, dx);
                cy = dy;
                length = std::abs(dx - cx);
                rotation = dx < 0 ? 90 : 270;
            } else {
                cx = dx;
                cy = std::copysign(bh / 2, dy);
                length = std::abs(dy - cy);
                rotation = dy < 0 ? 180 : 0;
            }
            ib->arrow->x = o.position.x + cx;
            ib->arrow->y = o.position.y + cy;
            // Only the length is scaled, here 30 / 97 or about 0.31; the width stays as it is.
            ib->arrow->yScale = length / ARROW_HEIGHT;
            ib->arrow->rotation = rotation;
            ib->insert(ib->arrow);
        }
    }
    ib->text->x = b->x + (bw - tw) / 2;
    ib->text->y = b->y + (bh - th) / 2;
    ib->insert(ib->text);
    return ib;
}

}  // namespace game::view::element::screenInfo
