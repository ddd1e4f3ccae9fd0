/*
 * Reports a step of a tutorial combat to the server. The empty handlers replace callGame's own
 * debug output, so a failed call stays silent while the controller lives.
 */
#include "game/controller/Tracking.h"

#include "game/controller/ServerCall.h"

namespace game::controller {

void Tracking::trackTutorialCombat(const nlohmann::json& combat, const nlohmann::json& step) {
    callGame<Tracking>(*this, METHOD,
                       {.params = nlohmann::json{{"combat", combat}, {"step", step}},
                        .onSuccess = [](Tracking&, const nlohmann::json&) {},
                        .onError = [](Tracking&, const nlohmann::json&) {},
                        .onConnectionError = [](Tracking&) {}});
}

}  // namespace game::controller
