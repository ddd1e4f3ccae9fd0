#pragma once
// A reward amount of the overview: the resource's icon centred above the amount, digits grouped
// by three with points.
#include <memory>
#include <string>

#include "core/widget/Number.h"
#include "platform/display/Group.h"
#include "platform/display/Image.h"

namespace game::view::component::achievements::overview::achievement::reward {

class Resource : public platform::Group {
public:
    static constexpr double WIDTH = 150, ICON_WIDTH = 76, ICON_HEIGHT = 62, AMOUNT_HEIGHT = 26;

    // type: "gold" or "premium".
    static std::shared_ptr<Resource> create(const std::string& type, double amount);

    const std::shared_ptr<core::widget::Number>& getAmount() const { return amount_; }
    const std::shared_ptr<platform::Image>& getIcon() const { return icon_; }
    const char* typeName() const override { return "game.view.component.achievements.overview.achievement.reward.Resource"; }

private:
    std::shared_ptr<platform::Image> icon_;
    std::shared_ptr<core::widget::Number> amount_;
};

}  // namespace game::view::component::achievements::overview::achievement::reward
