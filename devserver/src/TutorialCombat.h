#pragma once
// The scripted tutorial combats ("Pve.startFightTutorial" with battleId 1 to 4): fixed decks for
// both sides, which side begins, the computer's plays, and the moves the player is expected to
// make. At the start of each of the player's rounds the script sends the first expectation of that
// round ("TutorialExpectedAction" right after the "StartRound" of side 1); a move that matches it
// brings the round's next expectation, or ".*" (nothing expected) after the last. While something
// is expected, a play or cast that does not match is refused; ending the turn is always allowed.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "CombatRules.h"

namespace devserver {

class TutorialCombat {
public:
    static constexpr const char* REFUSAL = "tutorial_unexpected_action";

    struct Expectation {
        std::string action;  // "playCard" or "castSpell"
        std::vector<int> sourceSlots, targetSlots;
        std::optional<int> targetCharacter;
        nlohmann::json record() const;
    };

    // The script of a tutorial battle; none for a number outside 1 to 4.
    static std::optional<TutorialCombat> forBattle(int battleId);

    int battleId = 0;
    std::vector<CombatRules::Card> playerDeck, opponentDeck;
    int firstSide = 1;
    // By the computer's turn number (from 1): its plays (hand slot, field).
    std::map<int, std::vector<std::pair<int, int>>> computerPlays;
    // By the player's round number (from 1): the moves expected, in order.
    std::map<int, std::vector<Expectation>> playerRounds;

    // The rules engine of the battle: its decks, the side that begins, the computer's plays.
    std::unique_ptr<CombatRules> makeRules(double maxTurnDuration = 0) const;
    // Empty when the move may be made; the refusal code otherwise.
    std::string check(const std::string& method, const nlohmann::json& params) const;
    // After the rules accepted a move or a turn: inserts the expectations the actions bring (a new
    // round of the player; the expected move made).
    void annotate(const std::string& method, CombatRules::Actions& actions);

    int playerRound() const { return playerRound_; }
    const std::optional<Expectation>& current() const { return current_; }

private:
    void expectNext(CombatRules::Actions& out);

    int playerRound_ = 0;
    std::size_t nextInRound_ = 0;
    std::optional<Expectation> current_;
};

}  // namespace devserver
