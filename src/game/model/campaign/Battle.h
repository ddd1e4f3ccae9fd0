#pragma once
// One battle of a battle set: its difficulties by index (1 "easy" to 3 "hard"). A battle with a
// single difficulty is a tutorial battle.
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/ObservableArray.h"
#include "game/model/campaign/Difficulty.h"

namespace game::model::campaign {

class Battle {
public:
    // A battle record: difficulty name to difficulty record.
    explicit Battle(const nlohmann::json& record);
    // Merges the record; a stored difficulty that turns completed makes the next one the
    // difficulty unlocked in this run.
    void setBattleData(const nlohmann::json& record);

    static std::optional<int> getDifficultyIndex(const std::string& name);
    static std::optional<std::string> getDifficultyName(int index);
    // The highest playable difficulty: 1, raised past each completed one up to the count.
    int getLatestUnlockedDifficultyId() const;
    bool isTutorial() const;
    // The index of the difficulty that became playable in this run (4 after "hard"), or none.
    std::optional<int> getUnlockedInGameDifficultyId() const { return wasUnlockedInGameId; }
    void resetUnlockedInGameDifficultyId() { wasUnlockedInGameId.reset(); }

    core::ObservableArray<std::shared_ptr<Difficulty>> difficultyList;

private:
    // The number of difficulties held.
    int difficultyCount() const;
    std::optional<int> wasUnlockedInGameId;
};

}  // namespace game::model::campaign
