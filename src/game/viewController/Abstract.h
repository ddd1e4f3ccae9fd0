#pragma once
// Base of the per-scene view controllers: keeps the application and the scene it serves.
#include <memory>
#include <string>

#include "core/Application.h"
#include "core/application/view/ViewController.h"

namespace game::viewController {

class Abstract : public core::application::view::ViewController {
public:
    Abstract(std::shared_ptr<core::Application> app, std::shared_ptr<core::application::view::Scene> view)
        : ViewController(app, view) {}

    // The application's controller of that name; a missing application or controller raises
    // "invalid controller access: <name>".
    core::application::ControllerPtr getController(const std::string& controllerName) const;
    template <class T>
    std::shared_ptr<T> getController(const std::string& controllerName) const {
        auto typed = std::dynamic_pointer_cast<T>(getController(controllerName));
        if (!typed) throw core::ProgrammingError("invalid controller access: " + controllerName);
        return typed;
    }
};

}  // namespace game::viewController
