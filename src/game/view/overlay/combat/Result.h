#pragma once
// The combat result ("combat.Result"), queued by the combat engine once both halves of the result
// are in: who won, the campaign stars, turns and duration, both sides' statistics and the rewards,
// read from the shared combat model's result. Hiding it clears the combat model.
#include <memory>
#include <string>
#include <vector>

#include "game/model/combat/CombatResult.h"
#include "game/view/overlay/abstract/PapyrusPopup.h"

namespace game::view::overlay::combat {

class Result : public abstract::PapyrusPopup {
public:
    static constexpr double WIDTH = 760, HEIGHT = 520;

    Result();
    const char* typeName() const override { return "game.view.overlay.combat.Result"; }
    const platform::DisplayObjectPtr& getContinueButton() const { return continueButton; }
    // "Victory" or "Defeat", as the banner shows it.
    const std::string& getTitleText() const { return titleText; }

    // The shown lines below the title, top first.
    static std::vector<std::string> lines(const model::combat::CombatResult& result);

protected:
    std::optional<std::string> getTitle(const nlohmann::json& params) override;
    std::shared_ptr<platform::Group> createContent() override;
    void beforeHide(const OverlayEvent& event) override;

private:
    platform::DisplayObjectPtr continueButton;
    std::string titleText;
};

}  // namespace game::view::overlay::combat
