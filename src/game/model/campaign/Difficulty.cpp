/*
 * Fills a difficulty from its record, for construction and update alike.
 */
#include "game/model/campaign/Difficulty.h"

#include "game/model/Number.h"
#include "game/model/Reader.h"

namespace game::model::campaign {

Difficulty::Difficulty(const nlohmann::json& record) { setDifficultyData(record); }

// This replaces rather than merges: rewards and opponent are rebuilt on each call, and whoever
// holds the previous npc pointer keeps the old opponent.
void Difficulty::setDifficultyData(const nlohmann::json& record) {
    completed = isTrue(record, "completed");
    const Reader read(record, "difficulty");
    const Reader r(read.record("rewards"));
    rewards = Rewards{r.number("xp"), r.number("gold"), isTrue(r.json(), "reduced")};
    npc = std::make_shared<difficulty::Legend>(read.record("npc"));
}

}  // namespace game::model::campaign
