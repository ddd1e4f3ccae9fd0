#pragma once
// The highscore of the character's league.
#include <functional>
#include <optional>
#include <string>

#include "core/application/Controller.h"

namespace game::controller {

class Highscore : public core::application::Controller {
public:
    // A refusal's first error code ("" for a refusal without codes); none when no answer came.
    using Failure = std::function<void(const std::optional<std::string>& code)>;

    using core::application::Controller::Controller;
    // Clears the highscore, then "Highscore.get" {league}; a refusal or no answer leaves it cleared
    // and reaches onFailure.
    void update(Failure onFailure = {});
};

}  // namespace game::controller
