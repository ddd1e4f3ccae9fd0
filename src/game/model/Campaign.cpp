/*
 * Merges battle-set records into the sets already held and derives the stars per difficulty from
 * them. The stars are never adjusted singly: calculateStarProgress() counts them anew from all
 * sets, so it has to run after a set's finished difficulty changes.
 */
#include "game/model/Campaign.h"

#include "core/ClassRegistry.h"
#include "game/model/Number.h"

namespace game::model {

ORV_REGISTER_CLASS("game.model.Campaign", core::application::Model, [] { return std::make_shared<Campaign>(); });

void Campaign::init(const nlohmann::json& records, const nlohmann::json& amount) {
    if (!records.is_array() && !records.is_object()) return;
    for (const auto& record : records) {
        std::optional<int> index = record.is_object() && record.contains("id") ? toIndex(record["id"]) : std::nullopt;
        if (!index) continue;
        // A known set is updated in place, so whoever holds or observes it keeps the same object.
        // The upper limit is tested only for new sets.
        if (auto existing = battleSets.getByIndex(*index); existing && *existing) {
            (*existing)->setBattleSetData(record);
        } else if (*index <= MAX_BATTLE_SET) {
            battleSets.insert(std::make_shared<campaign::Battleset>(record), *index);
        }
    }
    if (auto n = toIndex(amount)) battlesetAmount = *n;
    calculateStarProgress();
}

void Campaign::calculateStarProgress() {
    Stars stars{{"easy", 0}, {"medium", 0}, {"hard", 0}};
    for (const auto& [index, set] : battleSets.get()) {
        if (!set || index == 0) continue;
        auto finished = difficultyRoster.getDifficultyIndex(set->finishedDifficulty.get());
        if (!finished) continue;
        // A finished difficulty counts for the lower ones too: index 2 adds one star each to the
        // names at 1 and 2.
        for (int i = 1; i <= *finished; ++i) ++stars[*difficultyRoster.getDifficultyName(i)];
    }
    earnedStars.set(std::move(stars));
}

int Campaign::getCompletedTutorialCombats() const {
    if (battleSets.getCount() > 0) return TUTORIAL_COMBATS;
    auto tutorial = battleSets.getByIndex(0);
    if (!tutorial || !*tutorial) return 0;
    return static_cast<int>((*tutorial)->finishedBattle.get());
}

}  // namespace game::model
