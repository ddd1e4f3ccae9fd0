#pragma once
#include <functional>

#include "core/application/Controller.h"

namespace lobby::controller {

// The lobby's application controller: the client's restart.
class Application : public core::application::Controller {
public:
    using Controller::Controller;

    // Restarts the client: clears the global event bus, hides the game's top overlay, shows the
    // lobby's "main" scene, drops the handler's listeners and disables it, cancels every timer,
    // destroys the game and then the lobby, and initialises the lobby again with the handler
    // enabled.
    void restart();
    // The same steps for when the lobby has no controllers (the start-up's restart callback).
    static void restartClient();
};

}  // namespace lobby::controller
