/*
 * Holds a building's levels and runs its upgrade countdown. Starting an upgrade sets
 * upgradingDuration and lets the cooldown tick it down to 0; only finishUpgrading sets it back to
 * -1 and takes the new levels. An upgrade whose time is up therefore still counts as running until
 * it is finished.
 */
#include "game/model/city/buildings/Abstract.h"

#include <algorithm>
#include <cmath>

#include "game/model/Number.h"

namespace game::model::city::buildings {

Abstract::Abstract(int buildingId, const nlohmann::json& record) : id(buildingId) { setLevels(record); }

void Abstract::setLevels(const nlohmann::json& record) {
    const bool isRecord = record.is_object();
    if (isRecord && record.contains("current") && record["current"].is_object()) current.set(record["current"]);
    else current.set(nlohmann::json::object());
    // An empty `next` marks the highest level, which the getters below report as -1.
    if (isRecord && record.contains("next") && record["next"].is_object()) next.set(record["next"]);
    else next.set(std::nullopt);
}

void Abstract::startUpgrading(std::optional<double> duration) {
    // The -1 of the highest level and negative durations become 0. Zero still marks the upgrade as
    // running, but starts no countdown.
    const double seconds = std::max(0.0, duration.value_or(getUpgradeDuration() < 0 ? 0 : getUpgradeDuration()));
    upgradingDuration.set(seconds);
    if (seconds <= 0) return;
    // Part seconds round up: 12.3 counts down from 13.
    cooldown.start({.seconds = static_cast<std::int64_t>(std::ceil(seconds)),
                    .onTick = [this](std::int64_t left) { upgradingDuration.set(static_cast<double>(std::max<std::int64_t>(0, left))); }});
}

void Abstract::finishUpgrading(const nlohmann::json& record) {
    // Stopped first, so that no later tick overwrites the -1. Without an object record the old
    // levels stay.
    cooldown.stop();
    upgradingDuration.set(-1);
    if (record.is_object()) setLevels(record);
}

double Abstract::getUpgradeCosts() const {
    if (!next.get()) return -1;
    const auto& n = *next.get();
    // A next level without costs gives 0, as opposed to -1 for no next level.
    return n.contains("costs") ? numberField(n["costs"], "gold").value_or(0) : 0;
}

double Abstract::getUpgradeDuration() const {
    if (!next.get()) return -1;
    return numberField(*next.get(), "duration").value_or(0);
}

double Abstract::getCurrentLevel() const { return numberField(current.get(), "level").value_or(0); }

double Abstract::getNextLevel() const {
    if (!next.get()) return -1;
    return numberField(*next.get(), "level").value_or(0);
}

}  // namespace game::model::city::buildings
