#pragma once
#include <functional>

#include <nlohmann/json.hpp>

#include "core/application/Controller.h"

namespace lobby::controller {

// The lobby's application controller: the client's version check and restart.
class Application : public core::application::Controller {
public:
    using Controller::Controller;

    // Sends "Application.validateVersion" with the build's version. A success answer calls
    // onSuccess(result), except with a `service` of 0 or less, which shows the lobby's
    // "maintenance" scene instead; an error answer shows the update alert, whose button exits the
    // application. A transport failure calls onConnectionError when given.
    void validateVersion(std::function<void(const nlohmann::json& result)> onSuccess,
                         std::function<void()> onConnectionError = {});

    // Restarts the client: clears the global event bus, hides the game's top overlay, shows the
    // lobby's "main" scene, drops the handler's listeners and disables it, cancels every timer,
    // destroys the game and then the lobby, and initialises the lobby again with the handler
    // enabled.
    void restart();
    // The same steps for when the lobby has no controllers (the start-up's restart callback).
    static void restartClient();
};

}  // namespace lobby::controller
