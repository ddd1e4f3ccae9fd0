#pragma once
// The settings menu ("settings.menu.Default"): sound, account, notifications and a friendly match
// on the left; help, privacy policy and legal notice on the right (the animator layout
// "settings/DefaultSettings").
#include "core/animator/Animator.h"
#include "game/view/overlay/abstract/PapyrusPopup.h"

namespace game::view::overlay::settings::menu {

class Default : public abstract::PapyrusPopup {
public:
    static constexpr double WIDTH = 680, HEIGHT = 500;
    static constexpr const char* LAYOUT = "game/config/animator/settings/DefaultSettings.json";
    Default();
    // The privacy policy's address: the legal pages' base, the language code ("de_DE" for the
    // country "de" and the simulator, "en_US" otherwise) and "/privacy/main".
    static std::string privacyPolicyUrl(const std::string& country, bool isSimulator);
    // The friendly match: the menu closes, the deck choice opens, a deck opens the match overlay.
    static void startFriendlyMatch();
    const std::shared_ptr<core::animator::Animator>& getLayout() const { return layout; }
    const char* typeName() const override { return "game.view.overlay.settings.menu.Default"; }

protected:
    std::optional<std::string> getTitle(const nlohmann::json& params) override;
    std::shared_ptr<platform::Group> createContent() override;

private:
    std::shared_ptr<core::animator::Animator> layout;
};

}  // namespace game::view::overlay::settings::menu
