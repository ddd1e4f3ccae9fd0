/*
 * Gives controllers their shared access to the models by name.
 */
#include "core/application/Controller.h"

namespace core::application {

// A null table is replaced by an empty one, so getModel can use models_ unchecked and reports a
// missing model by throwing.
Controller::Controller(ModelTablePtr models) : models_(models ? std::move(models) : std::make_shared<ModelTable>()) {}

void Controller::init(Callback callback) {
    if (callback) callback();
}

ModelPtr Controller::getModel(const std::string& modelName) const {
    auto it = models_->find(modelName);
    if (it == models_->end() || !it->second) throw ProgrammingError("Controller Error: model '" + modelName + "' not found");
    return it->second;
}

}  // namespace core::application
