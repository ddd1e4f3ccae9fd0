/*
 * Draws a count against its target as a label over a partly shown fill image. Both parts pass
 * their numbers through finite, so a NaN or infinite count reaches neither the text nor the width.
 * The fill is computed once in create; nothing here follows later changes.
 */
#include "game/view/component/achievements/overview/achievement/currentState/Progressbar.h"

#include <algorithm>
#include <cmath>

#include "core/AssetLoader.h"
#include "core/helper/stringHelper.h"

namespace game::view::component::achievements::overview::achievement::currentState {

namespace {
// Counts that are no finite number count as 0.
double finite(double v) { return std::isfinite(v) ? v : 0; }
}  // namespace

double Progressbar::fillWidthOf(double current, double target) {
    current = finite(current);
    target = finite(target);
    // Leaves before the division, so a target of 0 cannot divide.
    if (target <= 0) return WIDTH;
    // 3 of 10 gives 311 * 3 / 10 = 93.3, so 93 points. The clamp covers counts outside the range:
    // 15 of 10 would give 466 and is held at 311, and a negative count gives 0.
    return std::clamp(std::floor(WIDTH * current / target), 0.0, WIDTH);
}

std::shared_ptr<Progressbar> Progressbar::create(double current, double target) {
    auto bar = std::make_shared<Progressbar>();
    using core::helper::stringHelper::formatNumber;
    // The label rounds down and is not capped: 2.7 reads as 2, and 15 of 10 reads "15 / 10" beside
    // a full bar.
    bar->label_ = core::widget::Number::create(formatNumber(std::floor(finite(current))) + " / " + formatNumber(std::floor(finite(target))),
                                               {.width = WIDTH,
                                                .height = LABEL_HEIGHT,
                                                .fontSize = "text",
                                                .fontColor = "black",
                                                .verticalAlign = "center",
                                                .horizontalAlign = "center"});
    bar->insert(bar->label_);
    auto background = core::AssetLoader::instance().newImageRect(std::string(DIRECTORY) + "background.png", WIDTH, HEIGHT);
    background->y = LABEL_HEIGHT + BAR_GAP;
    bar->insert(background);
    bar->fill_ = element::FillFrame::create(std::string(DIRECTORY) + "fill.png", WIDTH, HEIGHT);
    bar->fill_->y = background->y;
    // The fill keeps the full image size and only its shown width varies. It lies exactly over the
    // background, which stays visible to the right of it.
    bar->fill_->setShownWidth(fillWidthOf(current, target));
    bar->insert(bar->fill_);
    return bar;
}

}  // namespace game::view::component::achievements::overview::achievement::currentState
