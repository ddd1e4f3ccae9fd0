#pragma once
// A percentage slider with a description on its left and the value ("50 %", or the "off" text at
// 0) on its right. It holds a core slider and passes its operations through.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/widget/Slider.h"
#include "core/widget/Text.h"
#include "platform/display/Group.h"

namespace game::view::element {

class TextSlider : public platform::Group {
public:
    static std::shared_ptr<TextSlider> create(std::function<void(double percentage)> onValueChanged, double value = 0,
                                              std::optional<std::string> description = std::nullopt);

    // The value text of a fraction: the whole percent and " %", or "general"/"off" for 0 %.
    static std::string valueText(double fraction);

    void setValue(double percentage) { slider->setValue(percentage); }
    double getValue() const { return slider->getValue(); }
    std::string getValueText() const { return value ? value->text : ""; }
    const std::shared_ptr<core::widget::Slider>& getSlider() const { return slider; }
    const char* typeName() const override { return "game.view.element.TextSlider"; }

protected:
    void onRemove() override;

private:
    void showValue(double fraction);
    std::shared_ptr<core::widget::Slider> slider;
    std::shared_ptr<core::widget::Text> description, value;
};

}  // namespace game::view::element
