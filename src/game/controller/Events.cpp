#include "game/controller/Events.h"

#include "game/controller/ServerCall.h"
#include "game/model/Events.h"

namespace game::controller {

void Events::reloadData(Callback callback) {
    callGame<Events>(*this, "ServerEvents.get", reloadRetry<Events>(callback, {.onSuccess = [callback](Events& self, const nlohmann::json& result) {
                         self.getModel<model::Events>("events")->updateData(result.is_object() ? result.value("events", nlohmann::json())
                                                                                                : nlohmann::json());
                         if (callback) callback();
                     }}));
}

}  // namespace game::controller
