#pragma once
// The tutorial's entry points that the rest of the game calls. This form runs no step sequences of
// its own: no step is ever on screen, so a trigger reaches nothing.
#include <string>

#include <nlohmann/json.hpp>

#include "core/application/Controller.h"

namespace game::controller {

class Tutorial : public core::application::Controller {
public:
    using core::application::Controller::Controller;
    // Hands the trigger (and its data) to the step on screen; nothing without one.
    virtual void customTrigger(const std::string& trigger, const nlohmann::json& data = nullptr);

    // The running game's tutorial controller, or null (no game, or none under "tutorial").
    static std::shared_ptr<Tutorial> ofGame();
};

}  // namespace game::controller
