#pragma once
// The reached prompt's box: its background with the achievement's title and, under it, the
// description of the reached step.
#include <memory>

#include "core/widget/Text.h"
#include "game/model/Achievements.h"
#include "platform/display/Group.h"

namespace game::view::component::achievements::reached {

class Box : public platform::Group {
public:
    static constexpr double WIDTH = 510, HEIGHT = 174;
    static constexpr double TEXT_X = 100, TITLE_Y = 30, TITLE_HEIGHT = 36;
    static constexpr double DESCRIPTION_WIDTH = 330, DESCRIPTION_HEIGHT = 60;

    static std::shared_ptr<Box> create(const model::Achievements::Entry& entry);

    const std::shared_ptr<core::widget::Text>& getTitle() const { return title_; }
    const std::shared_ptr<core::widget::Text>& getDescription() const { return description_; }
    const char* typeName() const override { return "game.view.component.achievements.reached.Box"; }

private:
    std::shared_ptr<core::widget::Text> title_, description_;
};

}  // namespace game::view::component::achievements::reached
