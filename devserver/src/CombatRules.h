#pragma once
// The devserver's small combat rules engine: it owns the state of one combat between two sides
// (a player and the computer opponent, or two players) and answers each move with the action
// records the client plays, or with a refusal. Not thread-safe; the combat server locks around it.
#include <algorithm>
#include <array>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace devserver {

class CombatRules {
public:
    static constexpr int HAND_SIZE = 3;
    static constexpr int FIELDS = 5;
    static constexpr int MAX_MANA = 10;
    static constexpr int SPELL_DAMAGE = 3;
    // The turn damage a side takes at the end of each turn once its draw pile is empty.
    static constexpr int TURN_DAMAGE = 2;

    struct Card {
        int cardId = 0;
        std::string element = "fire";
        int damage = 1, hp = 1, hpMax = 1, mana = 1, armor = 0, thorns = 0;
        bool ready = false, poisoned = false;
        int stunned = 0;
        // Ability flags the card record carries ("charge", "armorPiercing", ...); shown, not played.
        // Its "skillInfos" explain them and those of its collection card.
        std::vector<std::string> abilities;
        nlohmann::json record() const;
    };
    struct Side {
        bool computer = false;
        int hp = 20, hpMax = 20, mana = 0, level = 1;
        std::string name;
        std::vector<Card> pile;
        std::array<std::optional<Card>, HAND_SIZE + 1> hand;   // slots 1..3
        std::array<std::optional<Card>, FIELDS + 1> fields;    // fields 1..5
        std::array<bool, 4> casted{};                           // spells 1..3
        std::array<int, 4> spellMana{0, 1, 2, 4};
        int cardsPlayed = 0, spellsCast = 0, cardsDestroyed = 0;
    };
    using Actions = std::vector<nlohmann::json>;
    struct Answer {
        std::string error;  // empty: accepted
        Actions actions;
    };

    // A slot or number of a request: a whole number, also given as text; none otherwise.
    static std::optional<int> wholeNumber(const nlohmann::json& v);

    // Side 1 plays `deck1`, side 2 `deck2` (card records); side 2 is the computer when `computer2`.
    CombatRules(std::vector<Card> deck1, std::vector<Card> deck2, bool computer2, double maxTurnDuration = 0);

    // The "init" snapshot for the client of side `viewer`.
    nlohmann::json snapshot(int viewer) const;
    // The first turn starts once the client of side 1 is ready (again: nothing).
    Actions clientReady();
    // The side whose turn comes first (1 by default); set before the client is ready.
    void setFirstSide(int nr) { firstSide_ = nr == 2 ? 2 : 1; }
    // The computer's plays (hand slot, field) for its n-th turn (from 1); an empty list lets it
    // choose its plays itself.
    using ComputerPlays = std::function<std::vector<std::pair<int, int>>(int computerTurn)>;
    void setComputerPlays(ComputerPlays plays) { computerPlays_ = std::move(plays); }
    // The hit points a side starts with (20 by default); set before the client is ready.
    void setStartHp(int nr, int hp) {
        if (nr != 1 && nr != 2) return;
        sides_[nr].hp = sides_[nr].hpMax = std::max(1, hp);
    }
    // Whether the computer casts its spell at the player (true by default).
    void setComputerCasts(bool casts) { computerCasts_ = casts; }
    Answer playCard(int side, const nlohmann::json& cardIndex, const nlohmann::json& targetField);
    Answer castSpell(int side, const nlohmann::json& spellIndex, const nlohmann::json& targetCharacterNr,
                     const nlohmann::json& targetField);
    Answer endTurn(int side);
    Answer quit(int side);

    // The clock of the turns (the steady clock unless a test sets another).
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    void setClock(Clock clock) { clock_ = std::move(clock); }
    // The seconds the current turn has run, counted from 1 as the turn starts; 1 before the first.
    int turnTicker() const;

    bool finished() const { return winner_ != 0; }
    int winner() const { return winner_; }
    int turn() const { return turn_; }
    double maxTurnDuration() const { return maxTurnDuration_; }
    int round() const { return round_; }
    const Side& side(int nr) const { return sides_[nr]; }
    // The pushed "combatResult" data for a side.
    nlohmann::json result(int nr) const;

private:
    static int other(int nr) { return 3 - nr; }
    void startTurn(int nr, Actions& out);
    void attacks(int nr, Actions& out);
    void damageCard(int nr, int field, int amount, Actions& out);
    void damageSide(int nr, int amount, Actions& out);
    void draw(int nr, Actions& out);
    void computerTurn(Actions& out);
    void checkEnd(Actions& out);

    std::array<Side, 3> sides_;
    int turn_ = 0;
    int round_ = 0;
    int turns_ = 0;
    int winner_ = 0;
    bool started_ = false;
    Clock clock_ = [] { return std::chrono::steady_clock::now(); };
    std::chrono::steady_clock::time_point turnStartedAt_{};
    double maxTurnDuration_ = 0;
    int firstSide_ = 1;
    int computerTurns_ = 0;
    ComputerPlays computerPlays_;
    bool computerCasts_ = true;
};

}  // namespace devserver
