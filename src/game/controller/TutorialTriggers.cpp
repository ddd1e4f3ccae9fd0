/*
 * Forwards each free call to the controller registered under "tutorial" at that moment; nothing is
 * cached, so a replaced controller gets the next call.
 */
#include "game/controller/TutorialTriggers.h"

#include "core/Application.h"

namespace game::controller {

namespace {
std::shared_ptr<TutorialTriggers> tutorial() {
    const auto& game = core::gameApplication();
    if (!game) return nullptr;
    auto it = game->controller.find("tutorial");
    // A controller of another class casts to null, which drops the call.
    return it == game->controller.end() ? nullptr : std::dynamic_pointer_cast<TutorialTriggers>(it->second);
}
}  // namespace

void customTrigger(const std::string& name, const nlohmann::json& data) {
    if (auto t = tutorial()) t->customTrigger(name, data);
}

void checkCardUpgradeState() {
    if (auto t = tutorial()) t->checkCardUpgradeState();
}

}  // namespace game::controller
