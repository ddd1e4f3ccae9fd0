#include "game/controller/Config.h"

#include <string>

#include "game/controller/ServerCall.h"
#include "game/model/Config.h"

namespace game::controller {

bool Config::isNotificationActive(int id) const {
    const auto& n = getModel<model::Config>("config")->notifications;
    auto it = n.find(std::to_string(id));
    return it != n.end() && it->second;
}

void Config::setNotification(int id, bool enabled, std::function<void()> onComplete) {
    callGame<Config>(*this, "Config.set",
                     {.params = nlohmann::json{{"settingGroup", NOTIFICATION_GROUP}, {"settingId", id}, {"value", enabled ? 1 : 0}},
                      .onSuccess = [id, enabled, onComplete](Config& self, const nlohmann::json&) {
                          self.getModel<model::Config>("config")->notifications[std::to_string(id)] = enabled;
                          if (onComplete) onComplete();
                      }});
}

}  // namespace game::controller
