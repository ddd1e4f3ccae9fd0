/*
 * Fills the purse in the "inventory" model from a server record, either the answer to its own read
 * or one that another controller received.
 */
#include "game/controller/Resources.h"

#include "game/controller/ServerCall.h"
#include "game/model/Inventory.h"

namespace game::controller {

void Resources::reloadData(Callback callback) {
    callGame<Resources>(*this, "Resources.get", reloadRetry<Resources>(callback, {.onSuccess = [callback](Resources& self, const nlohmann::json& result) {
                            self.updateResources(result);
                            // Runs after the update, so that the callback already finds the new
                            // amounts in the purse.
                            if (callback) callback();
                        }}));
}

void Resources::updateResources(const nlohmann::json& result) { getModel<model::Inventory>("inventory")->resources->init(result); }

}  // namespace game::controller
