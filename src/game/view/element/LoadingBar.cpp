/*
 * Draws a progress bar from a background image and a FillFrame on top of it, and registers it for
 * building by name, wrapped in a ProgressView. The view's callback passes step counts to
 * setProgress, which turns them into a shown fill width.
 */
#include "game/view/element/LoadingBar.h"
#include "core/AssetLoader.h"

#include <cmath>

#include "core/ClassRegistry.h"
#include "core/widget/ProgressView.h"

namespace game::view::element {

ORV_REGISTER_CLASS("game.view.element.LoadingBar", core::widget::ProgressView, [] {
    auto bar = LoadingBar::create();
    // The callback holds the bar weakly, so it does not keep the bar alive and late progress calls
    // do nothing.
    std::weak_ptr<LoadingBar> weak = bar;
    return std::make_shared<core::widget::ProgressView>(core::widget::ProgressView{
        bar, [weak](double current, double total) {
            if (auto b = weak.lock()) b->setProgress(current, total);
        }});
});

std::shared_ptr<LoadingBar> LoadingBar::create() {
    auto bar = platform::makeDisplayObject<LoadingBar>();
    bar->background = core::AssetLoader::instance().newImageRect("game/assets/img/ui/progressbar/background.png", WIDTH, HEIGHT);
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
    // Whole points only: step 1 of 7 gives floor(77.14) = 77. Steps beyond the total are clamped
    // to the full width by the fill.
    fill->setShownWidth(std::floor(WIDTH * currentStep / totalSteps));
}

}  // namespace game::view::element
