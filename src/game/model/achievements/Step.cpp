/*
 * Reads one achievement step from its record, with a counter of 0 when none is readable.
 */
#include "game/model/achievements/Step.h"

#include "game/model/Number.h"

namespace game::model::achievements {

Step::Step(std::int64_t stepId, const nlohmann::json& record) : id(stepId) {
    objectiveCounter = numberField(record, "objectiveCounter").value_or(0);
    if (record.is_object() && record.contains("reward") && record["reward"].is_object()) reward = record["reward"];
    // Only a JSON boolean true counts here, so 1 or "true" leaves the flag false.
    completed.set(isTrue(record, "completed"));
    fetched.set(isTrue(record, "fetched"));
}

}  // namespace game::model::achievements
