/*
 * Picks the result screen's values out of the raw combat data and keeps the winner, each half with
 * its own arrival flag.
 */
#include "game/model/combat/CombatResult.h"

#include "game/model/Combat.h"
#include "game/model/Number.h"

namespace game::model::combat {
namespace {
nlohmann::json at(const nlohmann::json& record, std::initializer_list<const char*> path) {
    const nlohmann::json* node = &record;
    // Follows the keys one level at a time by pointer, copying only the final node; a missing key
    // or a non-object on the way gives null.
    for (const char* key : path) {
        if (!node->is_object()) return nullptr;
        auto it = node->find(key);
        if (it == node->end()) return nullptr;
        node = &*it;
    }
    return *node;
}
}  // namespace

// Overwrites all six values, so a field absent from this record becomes null.
void CombatResult::initWithRawData(const nlohmann::json& rawData) {
    rewardList = at(rawData, {"rewards"});
    numTurns = at(rawData, {"stats", "combat", "turns"});
    combatDuration = at(rawData, {"stats", "combat", "length"});
    playerStats = at(rawData, {"stats", "character"});
    enemyStats = at(rawData, {"stats", "opponent"});
    awardedStars = at(rawData, {"campaign", "starsAwarded"});
    hasRawData = true;
}

void CombatResult::initWithWinnerId(const nlohmann::json& characterNrWinner) {
    winnerId = characterNrWinner;
    hasWinnerId = true;
}

void CombatResult::clear() {
    hasRawData = false;
    hasWinnerId = false;
}

// Compares as numbers; if either side isn't one, the combat isn't won. After clear() the old
// winner still answers, so check isInitialized() first.
bool CombatResult::isWon() const {
    auto winner = toNumber(winnerId);
    auto viewer = toNumber(nlohmann::json(combat_.viewerGroup));
    return winner && viewer && *winner == *viewer;
}

}  // namespace game::model::combat
