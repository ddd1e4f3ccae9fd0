#pragma once
// The result of the combat that just ended. Complete once both halves have arrived, in either
// order: the raw data of the pushed "combatResult" and the winner of the action "EndCombat".
#include <nlohmann/json.hpp>

#include "game/model/combat/CombatIntro.h"

namespace game::model {
class Combat;
}

namespace game::model::combat {

class CombatResult {
public:
    explicit CombatResult(const game::model::Combat& combat) : combat_(combat) {}

    void initWithRawData(const nlohmann::json& rawData);
    void initWithWinnerId(const nlohmann::json& characterNrWinner);
    // Resets both flags; the values stay until overwritten.
    void clear();
    bool isInitialized() const { return hasRawData && hasWinnerId; }
    bool hasResultData() const { return hasRawData; }
    bool isWon() const;

    const nlohmann::json& getRewards() const { return rewardList; }
    const nlohmann::json& getAwardedStars() const { return awardedStars; }
    const nlohmann::json& getNumTurns() const { return numTurns; }
    const nlohmann::json& getDuration() const { return combatDuration; }
    const nlohmann::json& getPlayerStats() const { return playerStats; }
    const nlohmann::json& getEnemyStats() const { return enemyStats; }
    // The versus intro's look-ups, for the result screen.
    std::shared_ptr<character::Abstract> getPlayerModel() const { return CombatIntro().getPlayerModel(); }
    std::shared_ptr<character::Abstract> getEnemyModel() const { return CombatIntro().getEnemyModel(); }
    std::string getPlayerName() const { return CombatIntro().getPlayerName(); }
    double getPlayerLevel() const { return CombatIntro().getPlayerLevel(); }
    std::string getEnemyName() const { return CombatIntro().getEnemyName(); }
    double getEnemyLevel() const { return CombatIntro().getEnemyLevel(); }

private:
    const game::model::Combat& combat_;
    nlohmann::json numTurns, combatDuration, playerStats, enemyStats, awardedStars, rewardList, winnerId;
    bool hasRawData = false;
    bool hasWinnerId = false;
};

}  // namespace game::model::combat
