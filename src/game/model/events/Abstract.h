#pragma once
// One timed server event: it runs through its phases preparation, running and follow-up, each
// counted down in whole seconds, and is inactive when none has time left.
#include <string>

#include "core/Observable.h"
#include "core/helper/Cooldown.h"

namespace game::model::events {

class Abstract {
public:
    explicit Abstract(std::string kind) : id(std::move(kind)) {}

    // Stops a running countdown and starts over with these seconds per phase (0: no such phase).
    void activate(double durationPreparation, double durationRunning, double durationFollowUp);

    const std::string id;
    core::Observable<double> durationPreparation{0}, durationRunning{0}, durationFollowUp{0};
    core::Observable<bool> active{false};
    // "inactive", "preparation", "running" or "followup".
    core::Observable<std::string> state{"inactive"};
    core::helper::Cooldown cooldown;

private:
    void nextPhase();
};

}  // namespace game::model::events
