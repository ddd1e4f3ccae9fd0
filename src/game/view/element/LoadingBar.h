#pragma once
// The loading progress bar: a background and a fill shown from the left in proportion to the steps
// done. A total of 0 or less shows an empty fill.
#include <memory>

#include "game/view/element/FillFrame.h"
#include "platform/display/Group.h"
#include "platform/display/Image.h"

namespace game::view::element {

class LoadingBar : public platform::Group {
public:
    static constexpr double WIDTH = 540, HEIGHT = 31;
    static std::shared_ptr<LoadingBar> create();

    void setProgress(double currentStep, double totalSteps);
    const std::shared_ptr<FillFrame>& getFill() const { return fill; }
    const char* typeName() const override { return "game.view.element.LoadingBar"; }

private:
    std::shared_ptr<platform::Image> background;
    std::shared_ptr<FillFrame> fill;
};

}  // namespace game::view::element
