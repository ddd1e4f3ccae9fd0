/*
 * Places two number-font texts side by side with the same options, using the label's measured size
 * to position the number.
 */
#include "game/view/element/text/TextNumber.h"

namespace game::view::element::text {

std::shared_ptr<TextNumber> TextNumber::create(const std::string& text, double number, core::widget::TextOptions options) {
    auto t = platform::makeDisplayObject<TextNumber>();
    t->label = core::widget::Number::create(text, options);
    t->number = core::widget::Number::create(number, options);
    t->number->x = t->label->contentWidth() + 5;
    // Centres the number on the label's height: heights of 40 and 30 give y 5.
    t->number->y = (t->label->contentHeight() - t->number->contentHeight()) / 2;
    t->insert(t->label);
    t->insert(t->number);
    return t;
}

void TextNumber::addBorder(const std::string& color) {
    label->addBorder(color);
    number->addBorder(color);
}

}  // namespace game::view::element::text
