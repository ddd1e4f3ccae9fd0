#include "lobby/controller/Application.h"

#include "core/Application.h"
#include "core/GlobalEvent.h"
#include "core/SuspendResumeHandler.h"
#include "core/TaggedTimer.h"
#include "core/application/view/Manager.h"

namespace lobby::controller {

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
