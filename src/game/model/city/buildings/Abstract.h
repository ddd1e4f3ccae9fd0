#pragma once
// One city building (1 the palace, 2 to 5 the air, earth, fire and water shrines): its current and
// next level and the countdown of a running upgrade. One class serves all five ids.
#include <memory>
#include <optional>

#include <nlohmann/json.hpp>

#include "core/Observable.h"
#include "core/helper/Cooldown.h"

namespace game::model::city::buildings {

class Abstract {
public:
    // A building record: {current, next} (`next` absent at the highest level).
    Abstract(int id, const nlohmann::json& record);

    // Starts the countdown from `duration`, by default the next level's duration (else 0).
    void startUpgrading(std::optional<double> duration = std::nullopt);
    // Ends the upgrade with the building's new levels.
    void finishUpgrading(const nlohmann::json& record);
    bool isUpgradeRunning() const { return upgradingDuration.get() > -1; }

    // The next level's gold cost and duration, and its number; -1 at the highest level.
    double getUpgradeCosts() const;
    double getUpgradeDuration() const;
    double getCurrentLevel() const;
    double getNextLevel() const;
    bool isShrine() const { return id > 1; }

    const int id;
    // BuildingLevelData records {level, values, duration, costs, required}.
    core::Observable<nlohmann::json> current{nlohmann::json::object()};
    core::Observable<std::optional<nlohmann::json>> next;
    // Seconds left of the running upgrade; -1 when none runs.
    core::Observable<double> upgradingDuration{-1};
    core::helper::Cooldown cooldown;

private:
    void setLevels(const nlohmann::json& record);
};

using AbstractPtr = std::shared_ptr<Abstract>;

}  // namespace game::model::city::buildings
