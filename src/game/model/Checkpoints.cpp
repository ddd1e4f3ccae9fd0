/*
 * Maps each group name to an observed array that is made on first use. Reads and writes alike go
 * through arrayOf, which throws for a name outside the mapping. init swaps the contents of the
 * arrays and keeps the array objects, so a pointer taken from ids() stays current after a new
 * snapshot.
 */
#include "game/model/Checkpoints.h"

#include <cmath>
#include <cstdint>

#include "core/ProgrammingError.h"
#include "game/config/CheckpointMapping.h"
#include "game/model/Number.h"

namespace game::model {

std::shared_ptr<Checkpoints::Ids>& Checkpoints::arrayOf(const std::string& group) const {
    if (!config::CheckpointMapping::idOf(group)) throw core::ProgrammingError("Checkpoints: no checkpoint group " + group);
    // This inserts a null pointer for a new name, filled on the next line; groups_ is mutable
    // because const readers come here too.
    auto& array = groups_[group];
    if (!array) array = std::make_shared<Ids>();
    return array;
}

const std::shared_ptr<Checkpoints::Ids>& Checkpoints::ids(const std::string& group) const { return arrayOf(group); }

void Checkpoints::init(const nlohmann::json& data) {
    for (const auto& [name, number] : config::CheckpointMapping::groups()) {
        core::Slots<nlohmann::json> slots;
        const std::string key = std::to_string(number);
        if (data.is_object() && data.contains(key) && data[key].is_array()) {
            int index = 1;
            for (const auto& id : data[key]) slots.emplace(index++, id);
        }
        arrayOf(name)->set(std::move(slots));
    }
}

void Checkpoints::setReached(const std::string& group, double checkpointId) {
    // Whole ids are stored as JSON integers, so 7.0 becomes 7. The 1e15 bound keeps the cast
    // within int64 range, and NaN or infinity fails the test and stays a double.
    const bool whole = std::floor(checkpointId) == checkpointId && std::fabs(checkpointId) < 1e15;
    arrayOf(group)->insert(whole ? nlohmann::json(static_cast<std::int64_t>(checkpointId)) : nlohmann::json(checkpointId));
}

bool Checkpoints::hasReached(const std::string& group, double checkpointId) const {
    for (const auto& [index, id] : arrayOf(group)->get())
        if (auto n = toNumber(id); n && *n == checkpointId) return true;
    return false;
}

}  // namespace game::model
