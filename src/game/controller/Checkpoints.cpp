#include "game/controller/Checkpoints.h"

#include "game/model/Character.h"
#include "game/model/Checkpoints.h"

namespace game::controller {

Checkpoints::Checkpoints(core::application::ModelTablePtr models) : Controller(std::move(models)) {
    std::weak_ptr<model::Checkpoints> checkpoints = getModel<model::Checkpoints>("checkpoints");
    getModel<model::Character>("character")->hasReachedCheckpoint = [checkpoints](const std::string& group, int id) {
        auto c = checkpoints.lock();
        return c && c->isReached(group, id);
    };
}

bool Checkpoints::hasReached(const std::string& group, double checkpointId) const {
    return getModel<model::Checkpoints>("checkpoints")->isReached(group, checkpointId);
}

}  // namespace game::controller
