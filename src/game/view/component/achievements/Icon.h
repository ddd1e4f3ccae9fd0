#pragma once
// An achievement's icon: its background, the picture (the same for every achievement) and the ring
// in front, 212 by 200 points.
#include <cstdint>
#include <memory>

#include "platform/display/Group.h"
#include "platform/display/Image.h"

namespace game::view::component::achievements {

class Icon : public platform::Group {
public:
    static constexpr double WIDTH = 212, HEIGHT = 200;
    static constexpr double PICTURE_SIZE = 130, PICTURE_Y = 34;
    static constexpr double RING_SIZE = 149, RING_X = 32, RING_Y = 22;

    static std::shared_ptr<Icon> create(std::int64_t achievementId);

    std::int64_t getAchievementId() const { return achievementId_; }
    const std::shared_ptr<platform::Image>& getPicture() const { return picture_; }
    const char* typeName() const override { return "game.view.component.achievements.Icon"; }

private:
    std::int64_t achievementId_ = 0;
    std::shared_ptr<platform::Image> picture_;
};

}  // namespace game::view::component::achievements
