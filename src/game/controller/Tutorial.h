#pragma once
// The tutorial's entry points that the rest of the game calls. This form runs no step sequences of
// its own: no step is ever on screen, so a trigger reaches nothing.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "core/application/Controller.h"

namespace game::model::city::buildings {
class Abstract;
}

namespace game::controller {

class Tutorial : public core::application::Controller {
public:
    using core::application::Controller::Controller;
    // Hands the trigger (and its data) to the step on screen; nothing without one.
    virtual void customTrigger(const std::string& trigger, const nlohmann::json& data = nullptr);

    // The start checks that screens run (the city on show and after each closed overlay, the tax
    // gold, the building popup, the mine on show); each may start a sequence. None does here.
    virtual void checkPostNameInputState() {}
    virtual void checkBoosterState() {}
    virtual void checkEndState() {}
    virtual void checkGoldCollectionState() {}
    virtual void checkBuildingUpgradeState(const std::shared_ptr<model::city::buildings::Abstract>& building) { (void)building; }
    virtual void checkMineTutorialState() {}

    // The running game's tutorial controller, or null (no game, or none under "tutorial").
    static std::shared_ptr<Tutorial> ofGame();
};

}  // namespace game::controller
