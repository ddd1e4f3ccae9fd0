#pragma once
// The arrow between the current and the next-level card, reading "<left>/<right>" (completed steps
// of steps per level) while left is at most right.
#include <memory>

#include "core/widget/Text.h"
#include "platform/display/Group.h"
#include "platform/display/Image.h"

namespace game::view::component::cards::upgrade {

class CenterArrow : public platform::Group {
public:
    static constexpr double WIDTH = 110, HEIGHT = 127;
    static constexpr const char* IMAGE = "game/assets/img/ui/cards/upgrade/number_arrow.png";

    static std::shared_ptr<CenterArrow> create(double leftValue, double rightValue);

    std::shared_ptr<platform::Image> image;
    // None when left exceeds right.
    std::shared_ptr<core::widget::Text> text;
    const char* typeName() const override { return "game.view.component.cards.upgrade.CenterArrow"; }
};

}  // namespace game::view::component::cards::upgrade
