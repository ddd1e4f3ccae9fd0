/*
 * Keeps the notification switches of the config model in step with the server. Reads answer from
 * the local map without a call, while a change goes to the server first and reaches the map in the
 * success handler, so after a refusal or a lost connection the old value is still the one read.
 */
#include "game/controller/Config.h"

#include <string>

#include "game/controller/ServerCall.h"
#include "game/model/Config.h"

namespace game::controller {

bool Config::isNotificationActive(int id) const {
    const auto& n = getModel<model::Config>("config")->notifications;
    // The keys are text, so id 2 is looked up as "2". An id without an entry reads as off.
    auto it = n.find(std::to_string(id));
    return it != n.end() && it->second;
}

void Config::setNotification(int id, bool enabled, std::function<void()> onComplete,
                             std::function<void(const std::string& code)> onFailure) {
    // The server takes the flag as 1 or 0, the model as a bool. The handlers hold copies of the
    // arguments, since they may run after this method has returned.
    callGame<Config>(*this, "Config.set",
                     {.params = nlohmann::json{{"settingGroup", NOTIFICATION_GROUP}, {"settingId", id}, {"value", enabled ? 1 : 0}},
                      .onSuccess = [id, enabled, onComplete](Config& self, const nlohmann::json&) {
                          self.getModel<model::Config>("config")->notifications[std::to_string(id)] = enabled;
                          if (onComplete) onComplete();
                      },
                      .onError = [onFailure](Config&, const nlohmann::json& response) {
                          core::helper::debug::print("Config.set refused: " + firstErrorCode(response));
                          if (onFailure) onFailure(firstErrorCode(response));
                      },
                      .onConnectionError = [onFailure](Config&) {
                          if (onFailure) onFailure("");
                      }});
}

}  // namespace game::controller
