#pragma once
// The highscore screen's view controller: made with the scene, it asks for the ranking at once and
// hands a refusal or a missing answer to the scene.
#include <memory>

#include "game/viewController/Abstract.h"

namespace game::viewController {

class Highscore : public Abstract, public std::enable_shared_from_this<Highscore> {
public:
    Highscore(std::shared_ptr<core::Application> app, std::shared_ptr<core::application::view::Scene> view);
    // "Highscore.get" again (after the first call, which the constructor makes).
    void update();

};

}  // namespace game::viewController
