#pragma once
// The tutorial checkpoints: answers whether one is reached, records a new one with the server
// ("Checkpoints.add"), and lends the answer to the character model (its own-name flag reads
// checkpoint 1 of "app_start").
#include <functional>
#include <string>

#include "core/application/Controller.h"

namespace game::controller {

class Checkpoints : public core::application::Controller {
public:
    static constexpr const char* ADD_METHOD = "Checkpoints.add";

    explicit Checkpoints(core::application::ModelTablePtr models);
    bool hasReached(const std::string& group, double checkpointId) const;
    // Sends "Checkpoints.add" {group: the group's number, id}, also for a checkpoint reached
    // already. Success appends the id to the model, then onSuccess; a refusal (debug output only)
    // or a transport failure changes nothing.
    void setReached(const std::string& group, int checkpointId, std::function<void()> onSuccess = {});
};

}  // namespace game::controller
