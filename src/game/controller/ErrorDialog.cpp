#include "game/controller/ErrorDialog.h"

#include "core/Application.h"
#include "core/application/view/Manager.h"
#include "game/view/overlay/general/Callback.h"

namespace game::controller {

void showErrorDialog(const std::string& text, std::function<void()> onRetry) {
    auto game = core::gameApplication();
    if (!game || !game->view) return;
    core::application::layer::OverlayOptions options;
    options.params = {{"text", text}};
    if (onRetry) options.params["onRetry"] = view::overlay::general::callbackParam(std::move(onRetry));
    game->view->showOverlay("general.Error", options);
}

}  // namespace game::controller
