#include "lobby/controller/Application.h"

#include "connection/Connection.h"
#include "core/Application.h"
#include "core/GlobalEvent.h"
#include "core/SuspendResumeHandler.h"
#include "core/TaggedTimer.h"
#include "core/application/view/Manager.h"
#include "gameconfig.h"
#include "lobby/Application.h"
#include "platform/engine/Engine.h"

namespace lobby::controller {

void Application::validateVersion(std::function<void(const nlohmann::json& result)> onSuccess,
                                  std::function<void()> onConnectionError) {
    connection::CallOptions options;
    options.params = nlohmann::json{{"version", gameconfig().version}};
    options.onSuccess = [onSuccess = std::move(onSuccess)](const nlohmann::json& result) {
        const bool hasService = result.is_object() && result.contains("service") && result["service"].is_number();
        if (hasService && result["service"].get<double>() <= 0) {
            if (auto lobby = core::lobbyApplication()) lobby->view->redirect("maintenance");
            return;
        }
        if (onSuccess) onSuccess(result);
    };
    options.onError = [](const nlohmann::json&) {
        if (!platform::Engine::exists()) return;
        auto& engine = platform::Engine::current();
        engine.alerts().show(lobby::Application::translate("update", "title"),
                             lobby::Application::translate("update", "message"),
                             {lobby::Application::translate("maintenance", "exit")},
                             [](const platform::AlertEvent&) {
                                 if (platform::Engine::exists()) platform::Engine::current().device().requestExit();
                             });
    };
    options.onConnectionError = [onConnectionError = std::move(onConnectionError)] {
        if (onConnectionError) onConnectionError();
    };
    connection::lobby().call("Application.validateVersion", std::move(options));
}

void Application::restart() {
    restartClient();
}

void Application::restartClient() {
    auto lobby = core::lobbyApplication();
    auto game = core::gameApplication();
    auto handler = core::suspendResumeHandler();

    core::globalEvent().clear();
    if (game && game->view) game->view->hideOverlay();
    if (lobby && lobby->view) lobby->view->redirect("main");
    if (handler) {
        handler->removeListeners();
        handler->disable();
    }
    core::timer().cancelAll();

    auto reinitLobby = [lobby, handler] {
        if (lobby) lobby->init();
        if (handler) handler->enable();
    };
    auto destroyLobby = [lobby, reinitLobby] {
        if (lobby) lobby->destroy(reinitLobby);
        else reinitLobby();
    };
    if (game) game->destroy(destroyLobby);
    else destroyLobby();
}

}  // namespace lobby::controller
