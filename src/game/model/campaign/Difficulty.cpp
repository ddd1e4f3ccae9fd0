#include "game/model/campaign/Difficulty.h"

#include "game/model/Number.h"

namespace game::model::campaign {

Difficulty::Difficulty(const nlohmann::json& record) { setDifficultyData(record); }

void Difficulty::setDifficultyData(const nlohmann::json& record) {
    completed = isTrue(record, "completed");
    const nlohmann::json none = nlohmann::json::object();
    const auto& r = record.is_object() && record.contains("rewards") ? record["rewards"] : none;
    rewards = Rewards{numberField(r, "xp"), numberField(r, "gold"), isTrue(r, "reduced")};
    npc = std::make_shared<difficulty::Legend>(record.is_object() ? record.value("npc", none) : none);
}

}  // namespace game::model::campaign
