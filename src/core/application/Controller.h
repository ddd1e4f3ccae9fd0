#pragma once
// Base of every controller of both applications. A controller is built by module path
// ("lobby.controller.Notifications") with the application's model table.
#include <functional>
#include <memory>
#include <string>

#include "core/ProgrammingError.h"
#include "core/application/Model.h"

namespace core::application {

class Controller : public std::enable_shared_from_this<Controller> {
public:
    using Callback = std::function<void()>;

    explicit Controller(ModelTablePtr models);
    virtual ~Controller() = default;

    // Called once by the application's init chain; it waits until `callback` has run. The base calls
    // back at once.
    virtual void init(Callback callback);

    // Controllers that can refresh their data after a long suspend say so and override reloadData.
    virtual bool hasReloadData() const { return false; }
    virtual void reloadData(Callback callback) { if (callback) callback(); }

protected:
    // The model of that name; a missing one is a programming error.
    ModelPtr getModel(const std::string& modelName) const;
    template <class T>
    std::shared_ptr<T> getModel(const std::string& modelName) const {
        auto typed = std::dynamic_pointer_cast<T>(getModel(modelName));
        if (!typed) throw ProgrammingError("Controller Error: model '" + modelName + "' not found");
        return typed;
    }

private:
    ModelTablePtr models_;
};

using ControllerPtr = std::shared_ptr<Controller>;

}  // namespace core::application
