#pragma once
// The city: five buildings by id (1 the palace, 2 air, 3 earth, 4 fire, 5 water shrine) and the one
// whose upgrade runs.
#include <map>
#include <memory>
#include <optional>

#include <nlohmann/json.hpp>

#include "core/application/Model.h"
#include "game/model/city/buildings/Abstract.h"

namespace game::model {

class City : public core::application::Model {
public:
    static constexpr int BUILDING_COUNT = 5;
    using Building = city::buildings::Abstract;

    std::map<int, city::buildings::AbstractPtr> buildings;
    // The building whose upgrade runs, or null.
    city::buildings::AbstractPtr upgrading;

    // A city record {info, progress}: builds the five buildings from `info`, then marks the
    // running upgrade when `progress` has both its id and duration.
    void init(const nlohmann::json& record);
    // After "Buildings.get": an upgrade marked here whose progress is gone has ended.
    void updateData(const nlohmann::json& record);
    city::buildings::AbstractPtr getBuilding(int id) const;
    city::buildings::AbstractPtr getBuildingById(int id) const { return getBuilding(id); }
    // Starts the building's upgrade (duration absent: its next level's).
    void setUpgrading(int buildingId, std::optional<double> duration = std::nullopt);
    // Ends the running upgrade with the building's record; without one only clears the mark.
    void finishUpgrading(const nlohmann::json& buildingRecord);
    bool isUpgradeRunning() const;

private:
    static nlohmann::json buildingRecord(const nlohmann::json& cityRecord, int id);
};

}  // namespace game::model
