#pragma once
// One more tracking call ("Tracking.trackTutorialCombat"); its answer is ignored.
#include <nlohmann/json.hpp>

#include "core/application/Controller.h"

namespace game::controller {

class Tracking : public core::application::Controller {
public:
    static constexpr const char* METHOD = "Tracking.trackTutorialCombat";
    using core::application::Controller::Controller;
    void trackTutorialCombat(const nlohmann::json& combat, const nlohmann::json& step);
};

}  // namespace game::controller
