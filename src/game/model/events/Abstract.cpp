/*
 * Runs a server event through its timed phases. activate stores the three durations, and nextPhase
 * starts a countdown for the first one with time left. The end of that countdown calls nextPhase
 * again, until no duration is above 0 and the event turns inactive.
 */
#include "game/model/events/Abstract.h"

#include <algorithm>
#include <cmath>

#include "game/model/Number.h"

namespace game::model::events {

void Abstract::activate(double preparation, double running, double followUp) {
    active.set(true);
    // Must come before the durations are set, since ticks of the old countdown write into the same
    // observables.
    cooldown.stop();
    auto seconds = [](double v) { return std::ceil(toCountdown(std::max(0.0, v), "event duration").value_or(0)); };
    durationPreparation.set(seconds(preparation));
    durationRunning.set(seconds(running));
    durationFollowUp.set(seconds(followUp));
    nextPhase();
}

void Abstract::nextPhase() {
    struct Phase {
        const char* name;
        core::Observable<double>* duration;
    };
    const Phase phases[] = {{"preparation", &durationPreparation}, {"running", &durationRunning}, {"followup", &durationFollowUp}};
    for (const auto& phase : phases) {
        const double left = phase.duration->get();
        // The durations themselves record the progress: a phase counted down to 0, or given 0 from
        // the start, is passed over here.
        if (left <= 0) continue;
        state.set(phase.name);
        auto* duration = phase.duration;
        cooldown.start({.seconds = static_cast<std::int64_t>(left),
                        .onTick = [duration](std::int64_t s) { duration->set(static_cast<double>(std::max<std::int64_t>(0, s))); },
                        .onEnd = [this] { nextPhase(); }});
        return;
    }
    active.set(false);
    state.set("inactive");
}

}  // namespace game::model::events
