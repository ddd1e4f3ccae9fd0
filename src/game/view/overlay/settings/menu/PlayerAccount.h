#pragma once
// The account choice ("settings.menu.PlayerAccount"): a new account secured by e-mail, or logging
// the device into an existing one; the animator layout "settings/PlayerAccount".
#include "core/animator/Animator.h"
#include "game/view/overlay/abstract/PapyrusPopup.h"

namespace game::view::overlay::settings::menu {

class PlayerAccount : public abstract::PapyrusPopup {
public:
    static constexpr double WIDTH = 400, HEIGHT = 500;
    static constexpr const char* LAYOUT = "game/config/animator/settings/PlayerAccount.json";
    PlayerAccount();
    const std::shared_ptr<core::animator::Animator>& getLayout() const { return layout; }
    const char* typeName() const override { return "game.view.overlay.settings.menu.PlayerAccount"; }

protected:
    std::optional<std::string> getTitle(const nlohmann::json& params) override;
    std::shared_ptr<platform::Group> createContent() override;

private:
    std::shared_ptr<core::animator::Animator> layout;
};

}  // namespace game::view::overlay::settings::menu
