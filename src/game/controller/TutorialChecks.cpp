/*
 * Looks the controller up afresh on each call; null without a game, a "tutorial" entry, or a
 * controller deriving from TutorialChecks.
 */
#include "game/controller/TutorialChecks.h"

#include "core/Application.h"

namespace game::controller {

std::shared_ptr<TutorialChecks> tutorialChecks() {
    auto game = core::gameApplication();
    if (!game) return nullptr;
    auto it = game->controller.find("tutorial");
    return it == game->controller.end() ? nullptr : std::dynamic_pointer_cast<TutorialChecks>(it->second);
}

}  // namespace game::controller
