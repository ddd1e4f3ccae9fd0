#include "game/controller/Tutorial.h"

#include "core/Application.h"

namespace game::controller {

void Tutorial::customTrigger(const std::string& /*trigger*/, const nlohmann::json& /*data*/) {}

std::shared_ptr<Tutorial> Tutorial::ofGame() {
    auto game = core::gameApplication();
    return game ? game->getController<Tutorial>("tutorial") : nullptr;
}

}  // namespace game::controller
