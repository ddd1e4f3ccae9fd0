#pragma once
// The player's campaign: the battle sets by number (the tutorial set at 0, at most sets 0 to 40),
// the stars earned per difficulty and the last campaign fight. It also tells how many tutorial
// combats are completed.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/Observable.h"
#include "core/ObservableArray.h"
#include "core/application/Model.h"
#include "game/model/campaign/Battleset.h"
#include "game/model/campaign/DifficultyRoster.h"

namespace game::model {

class Campaign : public core::application::Model {
public:
    static constexpr int MAX_BATTLE_SET = 40;
    static constexpr int TUTORIAL_COMBATS = 4;
    using Stars = std::map<std::string, int>;

    // The count is the number of playable sets (from 1); the tutorial set stands at index 0.
    core::ObservableArray<std::shared_ptr<campaign::Battleset>> battleSets;
    // Difficulty name to stars earned on it.
    core::Observable<Stars> earnedStars{Stars{{"easy", 0}, {"medium", 0}, {"hard", 0}}};
    int battlesetAmount = 0;
    // Written by the combat controller, read and cleared by the world map.
    std::optional<int> lastPlayedBattleSetId, lastPlayedBattleId, lastPlayedDifficultyId;
    std::optional<bool> lastPvECombatWon;

    // Merges the battle-set records (a list, or null: nothing at all happens) and takes the amount
    // when one is given; then recounts the stars.
    void init(const nlohmann::json& battleSetRecords, const nlohmann::json& amount = nullptr);
    // Recounts earnedStars; its subscribers are told even when nothing changed.
    void calculateStarProgress();
    // 4 once set 1 is held, else the tutorial set's finished battles; 0 without either.
    int getCompletedTutorialCombats() const;
    bool isFirstTutorialCombatCompleted() const { return getCompletedTutorialCombats() > 0; }
    bool isBattleTutorialCompleted() const { return getCompletedTutorialCombats() == TUTORIAL_COMBATS; }

private:
    campaign::DifficultyRoster difficultyRoster;
};

}  // namespace game::model
