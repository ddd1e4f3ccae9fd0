#pragma once
// The push-notification settings on the server (setting group 1; ids 1 mine, 2 taxes, 3 building
// upgrade).
#include <functional>
#include <string>

#include "core/application/Controller.h"

namespace game::controller {

class Config : public core::application::Controller {
public:
    static constexpr int NOTIFICATION_GROUP = 1;
    using core::application::Controller::Controller;
    bool isNotificationActive(int id) const;
    // "Config.set"; stores the flag only after a successful answer. onFailure gets the first error
    // code of a refusal, or "" when no answer came.
    void setNotification(int id, bool enabled, std::function<void()> onComplete = {},
                         std::function<void(const std::string& code)> onFailure = {});
};

}  // namespace game::controller
