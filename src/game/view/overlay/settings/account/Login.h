#pragma once
// Logging the device into an account ("settings.account.Login"), or in a closed beta creating the
// account from an e-mail address alone. Params: {loca: {title: {category, key}, description?},
// email: {hasPassword, address?}}. One submission at a time: the submit button stays off until the
// server refused it.
#include "core/widget/Text.h"
#include "game/view/element/account/InputLine.h"
#include "game/view/element/button/Text.h"
#include "game/view/overlay/abstract/PapyrusPopup.h"

namespace game::view::overlay::settings::account {

class Login : public abstract::PapyrusPopup {
public:
    static constexpr double WIDTH = 700, HEIGHT = 350, HEIGHT_WITH_PASSWORD = 450;
    static constexpr double BUTTON_GAP = 30;
    Login();
    void onCreate(OverlayEvent& event) override;

    // Works out the icons and the button states; in a closed beta the e-mail is asked of the server.
    void check();
    void submit();
    void resetPassword();
    void refused(const std::string& code);

    const std::shared_ptr<element::account::InputLine>& getEmail() const { return email; }
    const std::shared_ptr<element::account::InputLine>& getPassword() const { return password; }
    const std::shared_ptr<element::button::Text>& getSubmitButton() const { return submitButton; }
    const std::shared_ptr<element::button::Text>& getResetButton() const { return resetButton; }
    const std::shared_ptr<core::widget::Text>& getResetInstructions() const { return resetInstructions; }
    bool hasPasswordField() const { return hasPassword; }
    bool isSubmitting() const { return submitting; }
    const char* typeName() const override { return "game.view.overlay.settings.account.Login"; }

protected:
    std::optional<std::string> getTitle(const nlohmann::json& params) override;
    std::shared_ptr<platform::Group> createContent() override;

private:
    void applyStates(bool emailValid, const std::optional<nlohmann::json>& betaAnswer);

    bool hasPassword = false, beta = false;
    bool submitting = false;
    std::shared_ptr<element::account::InputLine> email, password;
    std::shared_ptr<element::button::Text> submitButton, resetButton;
    std::shared_ptr<core::widget::Text> resetInstructions;
    // Answers of older closed-beta checks are dropped.
    int betaCheck = 0;
};

}  // namespace game::view::overlay::settings::account
