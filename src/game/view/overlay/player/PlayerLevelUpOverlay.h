#pragma once
// The level-up overlay ("player.PlayerLevelUpOverlay"): the new level (`playerLevel`) and the rewards
// of that level (`rewards`, records {name, amount}) on the level-up layout.
#include "game/view/overlay/AnimatorRewardsOverlay.h"

namespace game::view::overlay::player {

class PlayerLevelUpOverlay : public AnimatorRewardsOverlay {
public:
    static constexpr const char* LAYOUT = "game/config/animator/player/levelUp.json";
    const char* typeName() const override { return "game.view.overlay.player.PlayerLevelUpOverlay"; }
    // The params it was opened with.
    const nlohmann::json& getParams() const { return params; }

protected:
    std::string getAnimatorFile(const OverlayEvent&) override { return LAYOUT; }
    core::animator::DataBinding getBinding(const OverlayEvent& event) override;
    std::vector<Reward> getRewards(const OverlayEvent& event) override;

private:
    nlohmann::json params = nlohmann::json::object();
};

}  // namespace game::view::overlay::player
