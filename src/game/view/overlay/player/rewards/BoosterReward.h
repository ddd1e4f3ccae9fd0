#pragma once
// The booster reward tile: the generic tile with the booster icon.
#include "game/view/overlay/player/rewards/AbstractReward.h"

namespace game::view::overlay::player::rewards {

class BoosterReward : public AbstractReward {
public:
    using AbstractReward::AbstractReward;
    const char* typeName() const override { return "game.view.overlay.player.rewards.BoosterReward"; }
};

}  // namespace game::view::overlay::player::rewards
