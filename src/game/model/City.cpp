#include "game/model/City.h"

#include <string>

#include "core/ClassRegistry.h"
#include "game/model/Number.h"

namespace game::model {

ORV_REGISTER_CLASS("game.model.City", core::application::Model, [] { return std::make_shared<City>(); });

nlohmann::json City::buildingRecord(const nlohmann::json& cityRecord, int id) {
    if (!cityRecord.is_object() || !cityRecord.contains("info") || !cityRecord["info"].is_object()) return nullptr;
    return cityRecord["info"].value(std::to_string(id), nlohmann::json());
}

void City::init(const nlohmann::json& record) {
    for (auto& [id, building] : buildings) building->cooldown.stop();
    buildings.clear();
    upgrading.reset();
    for (int id = 1; id <= BUILDING_COUNT; ++id) buildings[id] = std::make_shared<Building>(id, buildingRecord(record, id));
    if (!record.is_object() || !record.contains("progress")) return;
    const auto& progress = record["progress"];
    auto id = progress.is_object() && progress.contains("id") ? toIndex(progress["id"]) : std::nullopt;
    auto duration = numberField(progress, "duration");
    if (id && duration) setUpgrading(*id, duration);
}

void City::updateData(const nlohmann::json& record) {
    if (!upgrading) return;
    const nlohmann::json progress = record.is_object() ? record.value("progress", nlohmann::json()) : nlohmann::json();
    const bool running = progress.is_object() && (progress.contains("id") || progress.contains("duration"));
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
