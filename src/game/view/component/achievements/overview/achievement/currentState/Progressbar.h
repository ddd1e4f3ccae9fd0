#pragma once
// The progress of an ongoing achievement: "current / target" over a bar whose fill shows the share
// reached, taken when the bar is made. A target of 0 or less counts as reached: the bar is full.
#include <memory>

#include "core/widget/Number.h"
#include "game/view/element/FillFrame.h"
#include "platform/display/Group.h"

namespace game::view::component::achievements::overview::achievement::currentState {

class Progressbar : public platform::Group {
public:
    static constexpr double WIDTH = 311, HEIGHT = 12, LABEL_HEIGHT = 26, BAR_GAP = 4;
    static constexpr const char* DIRECTORY = "game/assets/img/ui/achievements/overview/achievement/currentState/progressbar/";

    static std::shared_ptr<Progressbar> create(double current, double target);
    // The fill's width: WIDTH * current / target rounded down, within 0 .. WIDTH; a count that is
    // no finite number counts as 0.
    static double fillWidthOf(double current, double target);

    const std::shared_ptr<core::widget::Number>& getLabel() const { return label_; }
    const std::shared_ptr<element::FillFrame>& getFill() const { return fill_; }
    const char* typeName() const override { return "game.view.component.achievements.overview.achievement.currentState.Progressbar"; }

private:
    std::shared_ptr<core::widget::Number> label_;
    std::shared_ptr<element::FillFrame> fill_;
};

}  // namespace game::view::component::achievements::overview::achievement::currentState
