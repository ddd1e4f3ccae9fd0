#pragma once
// The tutorial checkpoints: answers whether one is reached, and lends that answer to the character
// model (its own-name flag reads checkpoint 1 of "app_start").
#include <string>

#include "core/application/Controller.h"

namespace game::controller {

class Checkpoints : public core::application::Controller {
public:
    explicit Checkpoints(core::application::ModelTablePtr models);
    bool hasReached(const std::string& group, double checkpointId) const;
};

}  // namespace game::controller
