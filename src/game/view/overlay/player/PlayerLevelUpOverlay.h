#pragma once
// The level reached, with one line per reward ("player.PlayerLevelUpOverlay"): params
// {playerLevel, rewards: [{name, amount}]}. Closes by its button or a tap beside the window.
#include "game/view/overlay/abstract/PapyrusPopup.h"

namespace game::view::overlay::player {

class PlayerLevelUpOverlay : public abstract::PapyrusPopup {
public:
    static constexpr double WIDTH = 600, HEIGHT = 420;
    PlayerLevelUpOverlay();
    const nlohmann::json& getParams() const { return params; }
    const char* typeName() const override { return "game.view.overlay.player.PlayerLevelUpOverlay"; }

protected:
    std::optional<std::string> getTitle(const nlohmann::json& params) override;
    std::shared_ptr<platform::Group> createContent() override;
};

}  // namespace game::view::overlay::player
