#pragma once
// The snapshot load, the game's first controller: "Init.get" fills every model. A refusal or a
// transport failure shows the error dialog, whose retry loads again.
#include <nlohmann/json.hpp>

#include "core/application/Controller.h"

namespace game::controller {

class Application : public core::application::Controller {
public:
    using core::application::Controller::Controller;
    void init(Callback callback) override;
    // The snapshot into the models, in their reading order.
    void applySnapshot(const nlohmann::json& snapshot);

private:
    void load(Callback callback);
};

}  // namespace game::controller
