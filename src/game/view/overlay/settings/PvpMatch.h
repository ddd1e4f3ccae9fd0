#pragma once
// A friendly match against a named player ("settings.PvpMatch", params {deckId}): the opponent's
// name, a button that asks the server and shows a refusal's first code, and a cancel button.
#include "core/widget/Text.h"
#include "game/view/element/account/InputLine.h"
#include "game/view/element/button/Text.h"
#include "game/view/overlay/abstract/PapyrusPopup.h"

namespace game::view::overlay::settings {

class PvpMatch : public abstract::PapyrusPopup {
public:
    static constexpr double WIDTH = 700, HEIGHT = 380;
    PvpMatch();
    void request();
    void cancel();
    const std::shared_ptr<element::account::InputLine>& getName() const { return name; }
    const char* typeName() const override { return "game.view.overlay.settings.PvpMatch"; }

protected:
    std::optional<std::string> getTitle(const nlohmann::json& params) override;
    std::shared_ptr<platform::Group> createContent() override;

private:
    std::shared_ptr<element::account::InputLine> name;
    std::shared_ptr<element::button::Text> startButton, cancelButton;
};

}  // namespace game::view::overlay::settings
