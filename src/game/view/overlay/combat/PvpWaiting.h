#pragma once
// The PvP matchmaking wait ("combat.PvpWaiting"): the search text, the estimated waiting time of
// the PvP model counting down, and a cancel button that leaves the queue through the combat
// controller (which hides this overlay once the server confirmed).
#include <memory>

#include "core/widget/Text.h"
#include "game/model/Pvp.h"
#include "game/view/overlay/abstract/PapyrusPopup.h"

namespace game::view::overlay::combat {

class PvpWaiting : public abstract::PapyrusPopup {
public:
    static constexpr double WIDTH = 560, HEIGHT = 300;

    PvpWaiting();
    const char* typeName() const override { return "game.view.overlay.combat.PvpWaiting"; }
    const platform::DisplayObjectPtr& getCancelButton() const { return cancelButton; }
    // The shown waiting-time line.
    std::string getWaitingText() const { return waitingText ? waitingText->text : ""; }

    // "mm:ss" for a known estimate, the estimating text for none (-1).
    static std::string waitingLine(double seconds);

protected:
    std::optional<std::string> getTitle(const nlohmann::json& params) override;
    std::shared_ptr<platform::Group> createContent() override;
    void onDestroy(const OverlayEvent& event) override;

private:
    void showWaitingTime(double seconds);

    std::shared_ptr<model::Pvp> pvp;
    std::shared_ptr<core::widget::Text> waitingText;
    platform::DisplayObjectPtr cancelButton;
};

}  // namespace game::view::overlay::combat
