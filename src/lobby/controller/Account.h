#pragma once
#include <string>

#include "core/application/Controller.h"

namespace lobby::controller {

// The device login and account screens of the lobby build on it.
class Account : public core::application::Controller {
public:
    using Controller::Controller;
    // The device's identifier as the login sends it; empty until it is known.
    std::string deviceIdentifier;
};

}  // namespace lobby::controller
