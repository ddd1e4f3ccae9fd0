/*
 * Fetches the server events and updates the model before the callback runs, so the callback
 * already reads the new list; reloadRetry receives the same callback along with the success
 * handler.
 */
#include "game/controller/Events.h"

#include "game/controller/ServerCall.h"
#include "game/model/Events.h"
#include "game/model/Reader.h"

namespace game::controller {

void Events::reloadData(Callback callback) {
    callGame<Events>(*this, "ServerEvents.get", reloadRetry<Events>(callback, {.onSuccess = [callback](Events& self, const nlohmann::json& result) {
                         self.getModel<model::Events>("events")->updateData(model::Reader(result).list("events"));
                         if (callback) callback();
                     }}));
}

}  // namespace game::controller
