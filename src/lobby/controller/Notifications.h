#pragma once
// Push-notification events of the platform, handed over by the start-up once the device has
// logged in.
#include <nlohmann/json.hpp>

#include "core/application/Controller.h"

namespace lobby::controller {

class Notifications : public core::application::Controller {
public:
    using Controller::Controller;
    // "remoteRegistration" uploads the device token; "remote", "local" and others change nothing.
    void hanldeNotification(const nlohmann::json& event);
};

}  // namespace lobby::controller
