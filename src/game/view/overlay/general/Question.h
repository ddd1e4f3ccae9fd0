#pragma once
// The yes/no question ("general.Question"): params `text`, optional `title`, `onYes`, `onNo`
// (callback handles, see Callback.h). Each button hides the dialog and runs its callback after the
// hide.
#include "game/view/overlay/abstract/PapyrusPopup.h"
#include "game/view/overlay/general/Callback.h"

namespace game::view::overlay::general {

class Question : public abstract::PapyrusPopup {
public:
    static constexpr double WIDTH = 650, HEIGHT = 280;
    Question();
    const platform::DisplayObjectPtr& getYesButton() const { return yesButton; }
    const platform::DisplayObjectPtr& getNoButton() const { return noButton; }
    const char* typeName() const override { return "game.view.overlay.general.Question"; }

protected:
    bool hasHeader() override;
    std::optional<std::string> getTitle(const nlohmann::json& params) override;
    std::shared_ptr<platform::Group> createContent() override;

private:
    platform::DisplayObjectPtr yesButton, noButton;
};

}  // namespace game::view::overlay::general
