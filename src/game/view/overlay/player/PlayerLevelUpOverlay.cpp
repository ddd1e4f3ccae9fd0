/*
 * Turns the params of the opening event into what the level-up layout shows: the level text bound
 * under "global" and the reward list passed through rewardsOf.
 */
#include "game/view/overlay/player/PlayerLevelUpOverlay.h"

#include "core/ClassRegistry.h"
#include "game/model/Number.h"

namespace game::view::overlay::player {

ORV_REGISTER_CLASS("game.view.overlay.player.PlayerLevelUpOverlay", core::application::layer::Overlay,
                   [] { return platform::makeDisplayObject<PlayerLevelUpOverlay>(); });

core::animator::DataBinding PlayerLevelUpOverlay::getBinding(const OverlayEvent& event) {
    params = event.params;
    std::string level;
    // A missing or non-numeric playerLevel leaves the text empty; a fraction is cut off, so 7.9
    // shows as "7".
    if (event.params.is_object())
        if (auto n = model::numberField(event.params, "playerLevel")) level = std::to_string(static_cast<long long>(*n));
    core::animator::DataBinding binding;
    binding["global"]["level"] = level;
    return binding;
}

std::vector<AnimatorRewardsOverlay::Reward> PlayerLevelUpOverlay::getRewards(const OverlayEvent& event) {
    return rewardsOf(event.params.is_object() ? event.params.value("rewards", nlohmann::json()) : nlohmann::json());
}

}  // namespace game::view::overlay::player
