/*
 * Both ways of creating end in the text one, which overwrites the font type before building; a
 * numeric value is first converted by numberText().
 */
#include "core/widget/Number.h"

namespace core::widget {

std::shared_ptr<Number> Number::create(const std::string& text, TextOptions options) {
    options.fontType = "number";
    auto widget = platform::makeDisplayObject<Number>();
    widget->build(text, options);
    return widget;
}

std::shared_ptr<Number> Number::create(double number, TextOptions options) {
    return create(numberText(number), std::move(options));
}

}  // namespace core::widget
