#pragma once
// The highscore of the character's league.
#include "core/application/Controller.h"

namespace game::controller {

class Highscore : public core::application::Controller {
public:
    using core::application::Controller::Controller;
    // Clears the highscore, then "Highscore.get" {league}.
    void update();
};

}  // namespace game::controller
