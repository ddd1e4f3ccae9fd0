#pragma once
#include <memory>
#include <string>

#include "core/widget/Number.h"
#include "platform/display/Group.h"

namespace game::view::element::text {

// A label and a number, both in the number font, the number 5 points right of the label.
class TextNumber : public platform::Group {
public:
    static std::shared_ptr<TextNumber> create(const std::string& text, double number, core::widget::TextOptions options = {});
    void addBorder(const std::string& color);
    std::shared_ptr<core::widget::Number> label, number;
    const char* typeName() const override { return "game.view.element.text.TextNumber"; }
};

}  // namespace game::view::element::text
