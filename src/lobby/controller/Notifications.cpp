#include "lobby/controller/Notifications.h"

#include "connection/Connection.h"
#include "core/Application.h"
#include "lobby/controller/Account.h"

namespace lobby::controller {

void Notifications::hanldeNotification(const nlohmann::json& event) {
    if (!event.is_object() || event.value("type", "") != "remoteRegistration") return;
    std::string deviceIdentifier;
    if (auto lobby = core::lobbyApplication())
        if (auto account = lobby->getController<Account>("account")) deviceIdentifier = account->deviceIdentifier;
    connection::CallOptions options;
    options.params = nlohmann::json{{"deviceIdentifier", deviceIdentifier}, {"pushToken", event.value("token", "")}};
    options.onSuccess = [](const nlohmann::json&) {};
    options.onError = [](const nlohmann::json&) {};
    connection::lobby().call("Account.registerPushToken", std::move(options));
}

}  // namespace lobby::controller
