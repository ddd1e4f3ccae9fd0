/*
 * Fetches the heroes and passes the whole answer to the inventory's heroes before the callback
 * runs, so the callback already sees the new ones.
 */
#include "game/controller/Heroes.h"

#include "game/controller/ServerCall.h"
#include "game/model/Inventory.h"

namespace game::controller {

void Heroes::reloadData(Callback callback) {
    callGame<Heroes>(*this, "Heroes.get", reloadRetry<Heroes>(callback, {.onSuccess = [callback](Heroes& self, const nlohmann::json& result) {
                         self.getModel<model::Inventory>("inventory")->heroes->init(result);
                         if (callback) callback();
                     }}));
}

}  // namespace game::controller
