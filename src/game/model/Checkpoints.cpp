#include "game/model/Checkpoints.h"

#include <algorithm>

#include "game/model/Number.h"

namespace game::model {

const std::map<std::string, int>& Checkpoints::mapping() {
    static const std::map<std::string, int> groups = {{"app_start", 1}, {"world", 2}, {"city", 3}, {"combat", 4}};
    return groups;
}

void Checkpoints::init(const nlohmann::json& data) {
    for (const auto& [name, number] : mapping()) {
        std::vector<double> ids;
        const std::string key = std::to_string(number);
        if (data.is_object() && data.contains(key) && data[key].is_array())
            for (const auto& id : data[key])
                if (auto n = toNumber(id)) ids.push_back(*n);
        reached[name].set(std::move(ids));
    }
}

void Checkpoints::setReached(const std::string& group, double checkpointId) {
    if (isReached(group, checkpointId)) return;
    auto ids = reached[group].get();
    ids.push_back(checkpointId);
    reached[group].set(std::move(ids));
}

bool Checkpoints::isReached(const std::string& group, double checkpointId) const {
    auto it = reached.find(group);
    if (it == reached.end()) return false;
    const auto& ids = it->second.get();
    return std::find(ids.begin(), ids.end(), checkpointId) != ids.end();
}

}  // namespace game::model
