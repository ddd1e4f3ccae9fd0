#pragma once
#include "core/application/Controller.h"

namespace lobby::controller {

// Leads from the lobby's "main" scene to the device login; the lobby starts it when the mandatory
// download is done.
class Intro : public core::application::Controller {
public:
    using Controller::Controller;
    void start() { started = true; }
    bool started = false;
};

}  // namespace lobby::controller
