#pragma once
// After a successful "Account.linkEmail" ("settings.account.signup.Confirmation"): two lines on the
// confirmation e-mail and a button that closes the overlay.
#include "game/view/element/button/Text.h"
#include "game/view/overlay/abstract/PapyrusPopup.h"

namespace game::view::overlay::settings::account::signup {

class Confirmation : public abstract::PapyrusPopup {
public:
    static constexpr double WIDTH = 600, HEIGHT = 500;
    Confirmation();
    const std::shared_ptr<element::button::Text>& getButton() const { return button; }
    const char* typeName() const override { return "game.view.overlay.settings.account.signup.Confirmation"; }

protected:
    std::optional<std::string> getTitle(const nlohmann::json& params) override;
    std::shared_ptr<platform::Group> createContent() override;

private:
    std::shared_ptr<element::button::Text> button;
};

}  // namespace game::view::overlay::settings::account::signup
