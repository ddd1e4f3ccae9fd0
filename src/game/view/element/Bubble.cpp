/*
 * Builds a speech bubble around a text: the text is created first because its measured width and
 * height size every border, the inner rectangle and the frame. The corner and border images
 * surround a w by h middle that begins at (64, 16). The middle rectangle goes in before the text,
 * so the text draws over it, and the pointer goes in last, over the frame.
 */
#include "game/view/element/Bubble.h"
#include "core/AssetLoader.h"

#include "platform/display/Shapes.h"

namespace game::view::element {

std::shared_ptr<Bubble> Bubble::create(BubbleOptions options) {
    auto bubble = platform::makeDisplayObject<Bubble>();
    bubble->build(std::move(options));
    return bubble;
}

void Bubble::build(BubbleOptions o) {
    direction_ = o.direction.value_or("bottom");
    // Only unset font fields get defaults, and they must be filled before the text is created,
    // since they affect the measured size.
    if (!o.textOptions.fontColor) o.textOptions.fontColor = "black";
    if (!o.textOptions.fontSize) o.textOptions.fontSize = "30";
    text_ = core::widget::Text::create(o.text.value_or(""), o.textOptions);
    const double w = text_->width(), h = text_->height();

    auto image = [&](const char* file, double iw, double ih, double px, double py) {
        auto img = core::AssetLoader::instance().newImageRect(std::string(IMAGE_DIRECTORY) + file, iw, ih);
        img->x = px;
        img->y = py;
        insert(img);
        return img;
    };
    image("corner_top_left.png", 64, 16, 0, 0);
    image("border_left.png", 64, h, 0, 16);
    image("border_top.png", w, 16, 64, 0);
    image("corner_bottom_left.png", 64, 64, 0, 16 + h);
    image("border_bottom.png", w, 64, 64, 16 + h);
    image("corner_top_right.png", 64, 16, 64 + w, 0);
    image("corner_bottom_right.png", 64, 64, 64 + w, 16 + h);
    image("border_right.png", 64, h, 64 + w, 16);

    auto inside = platform::Rect::create(w, h);
    inside->x = 64;
    inside->y = 16;
    inside->setFillColor(0xf9 / 255.f, 0xf3 / 255.f, 0xe9 / 255.f, 1);
    insert(inside);
    text_->x = 64;
    text_->y = 22;
    insert(text_);

    // The frame adds 64 on the left and right, 16 above and 64 below: a 200 x 40 text gives 328 x
    // 120.
    bubbleWidth_ = w + 128;
    bubbleHeight_ = h + 80;

    pointer_ = core::AssetLoader::instance().newImageRect(std::string(IMAGE_DIRECTORY) + "pointer.png", POINTER_WIDTH, POINTER_HEIGHT);
    pointer_->x = 30;
    // Mirrored vertically in place: the flipped image keeps its top edge at y.
    auto mirrorVertically = [&] {
        pointer_->yScale = -1;
        pointer_->anchorY = 1;
    };
    // An unknown direction takes the last branch and is placed like "bottom", though getDirection
    // still returns the given string.
    if (direction_ == "top") {
        pointer_->y = -30;
    } else if (direction_ == "left") {
        mirrorVertically();
        pointer_->rotation = 90;
        pointer_->x = 27;
        pointer_->y = 0;
    } else if (direction_ == "right") {
        pointer_->rotation = 90;
        pointer_->x = bubbleWidth_ + 21;
        pointer_->y = 0;
    } else {
        mirrorVertically();
        pointer_->y = bubbleHeight_ - 40;
    }
    insert(pointer_);
}

}  // namespace game::view::element
