#pragma once
// One step of an achievement: the count it needs, its reward and whether it is completed and its
// reward collected.
#include <cstdint>

#include <nlohmann/json.hpp>

#include "core/Observable.h"

namespace game::model::achievements {

class Step {
public:
    // A step record {objectiveCounter, reward, completed, fetched}.
    Step(std::int64_t id, const nlohmann::json& record);

    const std::int64_t id;
    double objectiveCounter = 0;
    nlohmann::json reward = nlohmann::json::object();
    core::Observable<bool> completed{false}, fetched{false};
};

}  // namespace game::model::achievements
