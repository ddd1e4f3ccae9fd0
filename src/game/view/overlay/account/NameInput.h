#pragma once
// The character's own name during the tutorial ("account.NameInput"): one input line and a button
// that is active only while the name is long enough. Cannot be closed but by a name the server
// accepts.
#include "game/view/element/account/InputLine.h"
#include "game/view/element/button/Text.h"
#include "game/view/overlay/abstract/PapyrusPopup.h"

namespace game::view::overlay::account {

class NameInput : public abstract::PapyrusPopup {
public:
    static constexpr double WIDTH = 790, HEIGHT = 270;
    NameInput();
    void check();
    void submit();
    void refused(const std::string& code);

    const std::shared_ptr<element::account::InputLine>& getName() const { return name; }
    const std::shared_ptr<element::button::Text>& getSubmitButton() const { return submitButton; }
    const char* typeName() const override { return "game.view.overlay.account.NameInput"; }

protected:
    std::optional<std::string> getTitle(const nlohmann::json& params) override;
    std::shared_ptr<platform::Group> createContent() override;

private:
    std::shared_ptr<element::account::InputLine> name;
    std::shared_ptr<element::button::Text> submitButton;
};

}  // namespace game::view::overlay::account
