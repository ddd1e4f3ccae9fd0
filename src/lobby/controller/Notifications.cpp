/*
 * Links the platform's push service with the lobby server: initRemote asks the service to
 * register, and the token that comes back as an event is uploaded with the device identifier. The
 * service is one pointer shared by the whole process, and each use checks it for null. Requests go
 * out through send, which ignores success and error answers alike.
 */
#include "lobby/controller/Notifications.h"

#include "connection/Connection.h"
#include "core/Application.h"
#include "core/helper/deviceHelper.h"
#include "lobby/controller/Account.h"
#include "platform/engine/Engine.h"
#include "platform/system/PushService.h"

namespace lobby::controller {
namespace {
// Returned by reference so that setPushService can assign through it. The pointer is not owned:
// the service must outlive its use here or be replaced by null.
platform::PushService*& pushService() {
    static platform::PushService* service = nullptr;
    return service;
}

std::string deviceIdentifier() {
    auto lobby = core::lobbyApplication();
    auto account = lobby ? lobby->getController<Account>("account") : nullptr;
    return account ? account->getIdentifier() : std::string();
}

void send(const std::string& method, nlohmann::json params) {
    connection::CallOptions options;
    options.params = std::move(params);
    options.onSuccess = [](const nlohmann::json&) {};
    options.onError = [](const nlohmann::json&) {};
    connection::lobby().call(method, std::move(options));
}
}  // namespace

void Notifications::setPushService(platform::PushService* service) { pushService() = service; }

void Notifications::hanldeNotification(const nlohmann::json& event) {
    if (!event.is_object() || event.value("type", "") != "remoteRegistration") return;
    const auto token = event.find("token");
    // A missing or non-string token is still uploaded, as an empty string.
    send("Account.registerPushToken",
         {{"deviceIdentifier", deviceIdentifier()}, {"pushToken", token != event.end() && token->is_string() ? token->get<std::string>() : ""}});
}

void Notifications::initRemote() {
    if (core::helper::deviceHelper::getPlatform() == std::optional<std::string>("Windows")) return;
    if (auto* service = pushService()) service->registerForPush({"badge", "sound", "alert"});
}

void Notifications::resetBadges() {
    if (platform::Engine::exists()) platform::Engine::current().device().setIconBadge(0);
    if (auto* service = pushService()) service->setBadge(0);
    send("Account.resetBadges", {{"deviceIdentifier", deviceIdentifier()}});
}

}  // namespace lobby::controller
