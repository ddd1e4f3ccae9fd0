/*
 * Registers the city's view controller under its class path, with a factory that passes
 * application and scene to the inherited constructor.
 */
#include "game/viewController/City.h"

#include "core/ClassRegistry.h"

namespace game::viewController {

ORV_REGISTER_CLASS("game.viewController.City", core::application::view::ViewController,
                   [](std::shared_ptr<core::Application> app, std::shared_ptr<core::application::view::Scene> scene) {
                       return std::make_shared<City>(std::move(app), std::move(scene));
                   });

}  // namespace game::viewController
