#pragma once
// A rising error message: red, outlined, it rises 100 points and fades to 0.2 in 1000 ms, then goes.
#include <memory>
#include <string>

#include "core/widget/Text.h"
#include "platform/display/Group.h"

namespace game::view::element::text {

class ErrorMessage : public platform::Group {
public:
    static constexpr double RISE = 100, TIME_MS = 1000, END_ALPHA = 0.2;
    static std::shared_ptr<ErrorMessage> create(const std::string& errorMessage);
    const std::shared_ptr<core::widget::Text>& getText() const { return text; }
    const char* typeName() const override { return "game.view.element.text.ErrorMessage"; }

private:
    std::shared_ptr<core::widget::Text> text;
};

}  // namespace game::view::element::text
