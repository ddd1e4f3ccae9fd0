#pragma once
// The rating reward tile: the icon "rating_up" for a gain, "rating_down" otherwise.
#include "game/view/overlay/player/rewards/AbstractReward.h"

namespace game::view::overlay::player::rewards {

class RatingReward : public AbstractReward {
public:
    using AbstractReward::AbstractReward;
    std::string getIconName(const std::string& rewardName, double rewardAmount) const override {
        return rewardName + (rewardAmount > 0 ? "_up" : "_down");
    }
    const char* typeName() const override { return "game.view.overlay.player.rewards.RatingReward"; }
};

}  // namespace game::view::overlay::player::rewards
