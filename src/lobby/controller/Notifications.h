#pragma once
// Push-notification events of the platform, handed over by the start-up once the device has
// logged in; the push registration after a character login and the icon badge reset.
#include <nlohmann/json.hpp>

#include "core/application/Controller.h"

namespace platform {
class PushService;
}

namespace lobby::controller {

class Notifications : public core::application::Controller {
public:
    using Controller::Controller;
    // "remoteRegistration" uploads the device token; "remote", "local" and others change nothing.
    void hanldeNotification(const nlohmann::json& event);
    // Asks the platform's push service for registration (none on the desktop, nor on Windows).
    void initRemote();
    // The icon badge to 0 and "Account.resetBadges" {deviceIdentifier}.
    void resetBadges();

    // The platform's push service of the run; none where the device has none.
    static void setPushService(platform::PushService* service);
};

}  // namespace lobby::controller
