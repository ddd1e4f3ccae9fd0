/*
 * Builds and merges the difficulties of a battle from a record keyed by difficulty name. The
 * constructor and later updates share setBattleData, which updates the Difficulty objects it
 * already holds and adds the missing ones. Along the way it notices when a held difficulty turns
 * completed and remembers the next index, until that is reset.
 */
#include "game/model/campaign/Battle.h"

#include <algorithm>

#include "game/model/Number.h"
#include "game/model/campaign/DifficultyRoster.h"

namespace game::model::campaign {

Battle::Battle(const nlohmann::json& record) { setBattleData(record); }

// Names the roster doesn't know are skipped. A difficulty added here never counts as unlocked,
// even if it arrives completed, so construction leaves the unlocked index empty.
void Battle::setBattleData(const nlohmann::json& record) {
    if (!record.is_object()) return;
    // Several difficulties turning completed at once: the highest one counts.
    std::optional<int> unlocked;
    for (const auto& [name, data] : record.items()) {
        auto index = DifficultyRoster::getDifficultyIndex(name);
        if (!index) continue;
        if (auto existing = difficultyList.getByIndex(*index); existing && *existing) {
            // Must be compared before setDifficultyData, which overwrites the old completed flag.
            const bool nowCompleted = isTrue(data, "completed");
            if (nowCompleted && !(*existing)->completed) unlocked = std::max(unlocked.value_or(0), *index + 1);
            (*existing)->setDifficultyData(data);
        } else {
            difficultyList.insert(std::make_shared<Difficulty>(data), *index);
        }
    }
    // An update without a new completion keeps the index remembered earlier.
    if (unlocked) wasUnlockedInGameId = unlocked;
}

std::optional<int> Battle::getDifficultyIndex(const std::string& name) { return DifficultyRoster::getDifficultyIndex(name); }
std::optional<std::string> Battle::getDifficultyName(int index) { return DifficultyRoster::getDifficultyName(index); }

int Battle::difficultyCount() const { return static_cast<int>(difficultyList.get().size()); }

// With three difficulties and 1 completed the result is 2; with all completed it stops at 3. A
// tutorial battle stays at 1.
int Battle::getLatestUnlockedDifficultyId() const {
    int result = 1;
    const int count = difficultyCount();
    for (const auto& [index, difficulty] : difficultyList.get())
        if (difficulty && difficulty->completed && index >= result && result < count) result = index + 1;
    return result;
}

bool Battle::isTutorial() const { return difficultyCount() == 1; }

}  // namespace game::model::campaign
