/*
 * Looks up a controller by name and throws instead of returning null, so callers can use the
 * result without a check.
 */
#include "game/viewController/Abstract.h"

#include "core/ProgrammingError.h"

namespace game::viewController {

core::application::ControllerPtr Abstract::getController(const std::string& controllerName) const {
    auto application = app();
    auto controller = application ? application->findController(controllerName) : nullptr;
    if (!controller) throw core::ProgrammingError("invalid controller access: " + controllerName);
    return controller;
}

}  // namespace game::viewController
