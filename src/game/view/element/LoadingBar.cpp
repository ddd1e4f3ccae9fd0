#include "game/view/element/LoadingBar.h"

#include <cmath>

namespace game::view::element {

std::shared_ptr<LoadingBar> LoadingBar::create() {
    auto bar = platform::makeDisplayObject<LoadingBar>();
    bar->background = platform::Image::create("game/assets/img/ui/progressbar/background.png", WIDTH, HEIGHT);
    bar->insert(bar->background);
    bar->fill = FillFrame::create("game/assets/img/ui/progressbar/fill.png", WIDTH, HEIGHT);
    bar->fill->setShownWidth(0);
    bar->insert(bar->fill);
    return bar;
}

void LoadingBar::setProgress(double currentStep, double totalSteps) {
    if (!fill || fill->isRemoved()) return;
    if (totalSteps <= 0) {
        fill->setShownWidth(0);
        return;
    }
    fill->setShownWidth(std::floor(WIDTH * currentStep / totalSteps));
}

}  // namespace game::view::element
