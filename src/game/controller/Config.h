#pragma once
// The push-notification settings on the server (setting group 1; ids 1 mine, 2 taxes, 3 building
// upgrade).
#include <functional>

#include "core/application/Controller.h"

namespace game::controller {

class Config : public core::application::Controller {
public:
    static constexpr int NOTIFICATION_GROUP = 1;
    using core::application::Controller::Controller;
    bool isNotificationActive(int id) const;
    // "Config.set"; stores the flag only after a successful answer.
    void setNotification(int id, bool enabled, std::function<void()> onComplete = {});
};

}  // namespace game::controller
