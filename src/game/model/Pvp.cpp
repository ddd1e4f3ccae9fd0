/*
 * Holds the matchmaking state, which arrives as a number or a name, and counts down the estimated
 * waiting time. The countdown writes its remaining seconds back into estimatedWaitingTime, so that
 * observable is both the last estimate and the running display.
 */
#include "game/model/Pvp.h"

#include <algorithm>
#include <cmath>

#include "core/ClassRegistry.h"
#include "game/model/Number.h"

namespace game::model {

ORV_REGISTER_CLASS("game.model.Pvp", core::application::Model, [] { return std::make_shared<Pvp>(); });

std::optional<std::string> Pvp::stateName(const nlohmann::json& number) {
    auto n = toIndex(number);
    if (!n || *n < 1 || *n > static_cast<int>(PVP_MATCHMAKING_STATES.size())) return std::nullopt;
    // The table starts at 0 and state numbers at 1, so 2 gives "Primary".
    return std::string(PVP_MATCHMAKING_STATES[static_cast<std::size_t>(*n - 1)]);
}

void Pvp::updateData(const nlohmann::json& record) {
    if (!record.is_object() || !record.contains("state")) return;
    state.set(stateName(record["state"]));
}

void Pvp::setState(const std::string& name) {
    if (std::find(PVP_MATCHMAKING_STATES.begin(), PVP_MATCHMAKING_STATES.end(), name) == PVP_MATCHMAKING_STATES.end()) return;
    if (state.get() == name) return;
    state.set(name);
}

void Pvp::updateEstimatedWaitingTime(std::optional<double> seconds) {
    if (seconds && *seconds < 0) seconds = 0.0;
    // toCountdown can also return none, which is then handled like a missing estimate.
    if (seconds) seconds = toCountdown(*seconds, "estimated waiting time");
    if (!seconds) {
        cooldownWaitingTime.reset();
        estimatedWaitingTime.set(-1);
        return;
    }
    // Compares with the time left, not the original estimate: once 30 has run down to 25, a new 25
    // changes nothing and a new 30 restarts the countdown.
    if (*seconds == estimatedWaitingTime.get()) return;
    cooldownWaitingTime = std::make_unique<core::helper::Cooldown>();
    estimatedWaitingTime.set(*seconds);
    // Rounds up to whole seconds: 12.3 starts a countdown of 13.
    cooldownWaitingTime->start({.seconds = static_cast<std::int64_t>(std::max(0.0, std::ceil(*seconds))),
                                .onTick = [this](std::int64_t left) {
                                    estimatedWaitingTime.set(static_cast<double>(std::max<std::int64_t>(0, left)));
                                }});
}

}  // namespace game::model
