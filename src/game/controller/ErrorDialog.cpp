/*
 * Opens the error overlay and leads back to the lobby, looking up the running application at each
 * call and keeping no state of its own.
 */
#include "game/controller/ErrorDialog.h"

#include "core/Application.h"
#include "core/application/view/Manager.h"
#include "game/view/overlay/general/Callback.h"
#include "lobby/controller/Application.h"

namespace game::controller {

void showErrorDialog(const std::string& text, std::function<void()> onRetry, std::function<void()> onCancel) {
    auto game = core::gameApplication();
    if (!game || !game->view) return;
    core::application::layer::OverlayOptions options;
    options.params = {{"text", text}};
    // An empty handler leaves its key out of the parameters altogether.
    if (onRetry) options.params["onRetry"] = view::overlay::general::callbackParam(std::move(onRetry));
    if (onCancel) options.params["onCancel"] = view::overlay::general::callbackParam(std::move(onCancel));
    game->view->showOverlay("general.Error", options);
}

// Prefers the running lobby's own controller; without a lobby or that controller, the static
// restart takes over.
void restartLobby() {
    auto lobby = core::lobbyApplication();
    auto controller = lobby ? lobby->getController<lobby::controller::Application>("application") : nullptr;
    if (controller) controller->restart();
    else lobby::controller::Application::restartClient();
}

}  // namespace game::controller
