/*
 * Keeps the checkpoints in the model in step with the server and lets the character model ask
 * about them. A new checkpoint goes to the server first and enters the model only after a success,
 * so hasReached does not report one that was refused.
 */
#include "game/controller/Checkpoints.h"

#include "core/ProgrammingError.h"
#include "game/config/CheckpointMapping.h"
#include "game/controller/ServerCall.h"
#include "game/model/Character.h"
#include "game/model/Checkpoints.h"

namespace game::controller {

Checkpoints::Checkpoints(core::application::ModelTablePtr models) : Controller(std::move(models)) {
    // The character model keeps the function below, so a weak pointer stops it from keeping the
    // checkpoint model alive. Once that model is gone, the answer is false.
    std::weak_ptr<model::Checkpoints> checkpoints = getModel<model::Checkpoints>("checkpoints");
    getModel<model::Character>("character")->hasReachedCheckpoint = [checkpoints](const std::string& group, int id) {
        auto c = checkpoints.lock();
        return c && c->hasReached(group, id);
    };
}

bool Checkpoints::hasReached(const std::string& group, double checkpointId) const {
    return getModel<model::Checkpoints>("checkpoints")->hasReached(group, checkpointId);
}

void Checkpoints::setReached(const std::string& group, int checkpointId, std::function<void()> onSuccess) {
    const auto groupId = config::CheckpointMapping::idOf(group);
    // An unknown group is an error in the calling code and throws before anything is sent.
    if (!groupId) throw core::ProgrammingError("Checkpoints: no checkpoint group " + group);
    const std::string label = group + "." + std::to_string(checkpointId);
    callGame<Checkpoints>(*this, ADD_METHOD,
                          {.params = nlohmann::json{{"group", *groupId}, {"id", checkpointId}},
                           .onSuccess =
                               [group, checkpointId, onSuccess = std::move(onSuccess)](Checkpoints& self, const nlohmann::json&) {
                                   // The model changes before onSuccess runs, so a caller that
                                   // asks hasReached there sees the new checkpoint.
                                   self.getModel<model::Checkpoints>("checkpoints")->setReached(group, checkpointId);
                                   if (onSuccess) onSuccess();
                               },
                           .onError = [label](Checkpoints&, const nlohmann::json&) {
                               core::helper::debug::print("[Checkpoints] setReached " + label + " onError");
                           },
                           .onConnectionError = [](Checkpoints&) {}});
}

}  // namespace game::controller
