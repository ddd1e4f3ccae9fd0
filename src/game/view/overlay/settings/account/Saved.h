#pragma once
// The linked e-mail address ("settings.account.Saved"): green once the link is confirmed, red
// before. Reads the account model's link once, when built.
#include "core/widget/Text.h"
#include "game/view/overlay/abstract/PapyrusPopup.h"

namespace game::view::overlay::settings::account {

class Saved : public abstract::PapyrusPopup {
public:
    static constexpr double WIDTH = 600, HEIGHT = 140;
    Saved();
    const std::shared_ptr<core::widget::Text>& getAddress() const { return address; }
    const char* typeName() const override { return "game.view.overlay.settings.account.Saved"; }

protected:
    std::optional<std::string> getTitle(const nlohmann::json& params) override;
    std::shared_ptr<platform::Group> createContent() override;

private:
    std::shared_ptr<core::widget::Text> address;
};

}  // namespace game::view::overlay::settings::account
