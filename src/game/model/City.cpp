/*
 * Builds the buildings from a city record and follows the upgrade marked in `upgrading`. init
 * replaces the building objects, so pointers fetched earlier refer to the old set. setUpgrading
 * sets the mark and starts the building's upgrade; updateData later sees the progress gone and
 * hands the building's fresh record to finishUpgrading.
 */
#include "game/model/City.h"

#include <string>

#include "core/ClassRegistry.h"
#include "game/model/Number.h"
#include "game/model/Reader.h"

namespace game::model {

ORV_REGISTER_CLASS("game.model.City", core::application::Model, [] { return std::make_shared<City>(); });

nlohmann::json City::buildingRecord(const nlohmann::json& cityRecord, int id) {
    const std::string key = std::to_string(id);
    return Reader(cityRecord, "city")["info"][key.c_str()].json();
}

void City::init(const nlohmann::json& record) {
    // Other holders may keep an old building alive after the map lets go of it, so its countdown
    // is stopped explicitly.
    for (auto& [id, building] : buildings) building->cooldown.stop();
    buildings.clear();
    upgrading.reset();
    for (int id = 1; id <= BUILDING_COUNT; ++id) buildings[id] = std::make_shared<Building>(id, buildingRecord(record, id));
    const Reader progress = Reader(record, "city")["progress"];
    if (progress.json().is_null()) return;
    auto id = toIndex(progress["id"].json());
    auto duration = progress.number("duration");
    // The duration test asks for presence, so a duration of 0 still starts the upgrade.
    if (id && duration) setUpgrading(*id, duration);
}

void City::updateData(const nlohmann::json& record) {
    if (!upgrading) return;
    const Reader progress = Reader(record, "city")["progress"];
    // One remaining field is enough to count as running, while init needs both to set the mark.
    const bool running = progress.has("id") || progress.has("duration");
    if (!running) finishUpgrading(buildingRecord(record, upgrading->id));
}

city::buildings::AbstractPtr City::getBuilding(int id) const {
    auto it = buildings.find(id);
    return it == buildings.end() ? nullptr : it->second;
}

void City::setUpgrading(int buildingId, std::optional<double> duration) {
    auto building = getBuilding(buildingId);
    if (!building) return;
    upgrading = building;
    building->startUpgrading(duration);
}

void City::finishUpgrading(const nlohmann::json& buildingRecord) {
    // The mark is emptied before the building finishes, so code reacting to the finish already
    // finds `upgrading` null; the local pointer keeps the building alive meanwhile.
    auto building = std::move(upgrading);
    upgrading.reset();
    if (building) building->finishUpgrading(buildingRecord);
}

bool City::isUpgradeRunning() const {
    for (const auto& [id, building] : buildings)
        if (building->isUpgradeRunning()) return true;
    return false;
}

}  // namespace game::model
