#pragma once
// The text widget in the font type "number", for digits and counters.
#include "core/widget/Text.h"

namespace core::widget {

class Number : public Text {
public:
    // The font type is "number" whatever the options name.
    static std::shared_ptr<Number> create(const std::string& text, TextOptions options = {});
    static std::shared_ptr<Number> create(double number, TextOptions options = {});

    const char* typeName() const override { return "core.widget.Number"; }
};

}  // namespace core::widget
