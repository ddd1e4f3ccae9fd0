#pragma once
// Securing the account ("settings.account.Create"): e-mail, password and its confirmation, checked
// whenever a field loses focus; the submit links the address with "Account.linkEmail". One
// submission at a time: the button stays off until the server refused it.
#include "game/view/element/account/InputLine.h"
#include "game/view/element/button/Text.h"
#include "game/view/overlay/abstract/PapyrusPopup.h"

namespace game::view::overlay::settings::account {

class Create : public abstract::PapyrusPopup {
public:
    static constexpr double WIDTH = 700, HEIGHT = 500;
    Create();
    // Works out the icons, error texts and the button state from the fields.
    void check();
    void submit();
    // The first error code of a refusal, on the e-mail field.
    void refused(const std::string& code);

    const std::shared_ptr<element::account::InputLine>& getEmail() const { return email; }
    const std::shared_ptr<element::account::InputLine>& getPassword() const { return password; }
    const std::shared_ptr<element::account::InputLine>& getConfirmation() const { return confirmation; }
    const std::shared_ptr<element::button::Text>& getSubmitButton() const { return submitButton; }
    bool isSubmitting() const { return submitting; }
    const char* typeName() const override { return "game.view.overlay.settings.account.Create"; }

protected:
    std::optional<std::string> getTitle(const nlohmann::json& params) override;
    std::shared_ptr<platform::Group> createContent() override;

private:
    std::shared_ptr<element::account::InputLine> email, password, confirmation;
    std::shared_ptr<element::button::Text> submitButton;
    bool submitting = false;
};

}  // namespace game::view::overlay::settings::account
