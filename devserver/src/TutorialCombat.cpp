#include "TutorialCombat.h"

#include <algorithm>

namespace devserver {
namespace {

CombatRules::Card card(int id, const std::string& element, int mana, int damage, int hp, int armor = 0,
                       std::vector<std::string> abilities = {}) {
    CombatRules::Card c;
    c.cardId = id;
    c.element = element;
    c.mana = mana;
    c.damage = damage;
    c.hp = c.hpMax = hp;
    c.armor = armor;
    c.abilities = std::move(abilities);
    return c;
}

// The catalogue's cards 1 to 60, whose names the translations hold, with the element the
// catalogue gives them (the id modulo 4); a deck starts at a multiple of 20, its element order too.
int catalogueCard(int id) { return (id - 1) % 60 + 1; }

std::vector<CombatRules::Card> cheapDeck(int firstId, int count, int damage, int hp) {
    static const char* elements[] = {"fire", "earth", "water", "air"};
    std::vector<CombatRules::Card> deck;
    for (int i = 0; i < count; ++i) deck.push_back(card(catalogueCard(firstId + i), elements[i % 4], 1, damage, hp));
    return deck;
}

TutorialCombat::Expectation play(int slot, int field) { return {"playCard", {slot}, {field}, std::nullopt}; }

bool holds(const std::vector<int>& slots, const nlohmann::json& value) {
    auto n = CombatRules::wholeNumber(value);
    return n && std::find(slots.begin(), slots.end(), *n) != slots.end();
}

}  // namespace

nlohmann::json TutorialCombat::Expectation::record() const {
    nlohmann::json r = {{"actionName", "TutorialExpectedAction"}, {"action", action}, {"sourceSlots", sourceSlots},
                        {"targetSlots", targetSlots}};
    if (targetCharacter) r["targetCharacter"] = *targetCharacter;
    return r;
}

std::optional<TutorialCombat> TutorialCombat::forBattle(int battleId) {
    if (battleId < 1 || battleId > 4) return std::nullopt;
    TutorialCombat t;
    t.battleId = battleId;
    t.playerDeck = cheapDeck(500 + 20 * battleId, 10, 2, 4);
    t.opponentDeck = cheapDeck(600 + 20 * battleId, 10, 1, 2);
    switch (battleId) {
        case 1:
            // One card a round for three rounds, each onto a field of its own.
            t.playerRounds = {{1, {play(1, 3)}}, {2, {play(2, 2)}}, {3, {play(3, 4)}}};
            break;
        case 2:
            // The opponent begins with a card with an ability on field 3; the player's second hand
            // card shows an ability, the first an armour.
            t.firstSide = 2;
            t.playerDeck[0] = card(41, "earth", 1, 1, 4, 2);
            t.playerDeck[1] = card(44, "fire", 1, 2, 3, 0, {"charge"});
            t.opponentDeck[0] = card(42, "water", 1, 1, 3, 0, {"armorPiercing"});
            t.computerPlays = {{1, {{1, 3}}}};
            t.playerRounds = {{1, {play(2, 2), play(3, 4)}}, {2, {play(1, 1)}}};
            break;
        case 3:
            // A card, the turn, then spell 1 onto the opponent's card on field 3.
            t.computerPlays = {{1, {{1, 3}}}};
            t.playerRounds = {{1, {play(1, 2)}}, {2, {{"castSpell", {1}, {3}, 2}}}};
            break;
        default:
            break;
    }
    return t;
}

std::unique_ptr<CombatRules> TutorialCombat::makeRules(double maxTurnDuration) const {
    auto rules = std::make_unique<CombatRules>(playerDeck, opponentDeck, true, maxTurnDuration);
    rules->setFirstSide(firstSide);
    // A tutorial opponent is weak and only plays its cards: the player wins every tutorial battle
    // a few rounds after its script.
    rules->setComputerCasts(false);
    rules->setStartHp(2, OPPONENT_HP);
    rules->setComputerPlays([plays = computerPlays](int turn) {
        auto it = plays.find(turn);
        return it == plays.end() ? std::vector<std::pair<int, int>>{} : it->second;
    });
    return rules;
}

std::string TutorialCombat::check(const std::string& method, const nlohmann::json& params) const {
    if (!current_ || (method != "playCard" && method != "castSpell")) return "";
    if (method != current_->action) return REFUSAL;
    const char* source = method == "playCard" ? "cardIndex" : "spellIndex";
    if (!params.is_object() || !holds(current_->sourceSlots, params.value(source, nlohmann::json())) ||
        !holds(current_->targetSlots, params.value("targetField", nlohmann::json())))
        return REFUSAL;
    if (method == "castSpell" && current_->targetCharacter &&
        CombatRules::wholeNumber(params.value("targetCharacterNr", nlohmann::json())) != current_->targetCharacter)
        return REFUSAL;
    return "";
}

void TutorialCombat::expectNext(CombatRules::Actions& out) {
    auto round = playerRounds.find(playerRound_);
    if (round != playerRounds.end() && nextInRound_ < round->second.size()) {
        current_ = round->second[nextInRound_++];
        out.push_back(current_->record());
        return;
    }
    if (current_) out.push_back({{"actionName", "TutorialExpectedAction"}, {"action", ".*"}});
    current_.reset();
}

void TutorialCombat::annotate(const std::string& method, CombatRules::Actions& actions) {
    CombatRules::Actions out;
    if ((method == "playCard" || method == "castSpell") && current_) {
        // The expected move was made (check() let it through): the next one, before what follows.
        expectNext(out);
        out.insert(out.begin(), actions.begin(), actions.end());
        actions = std::move(out);
        return;
    }
    for (auto& record : actions) {
        const bool ownRoundStarts = record.value("actionName", "") == "StartRound" && record.value("characterNr", 0) == 1;
        out.push_back(std::move(record));
        if (!ownRoundStarts) continue;
        ++playerRound_;
        nextInRound_ = 0;
        // An expectation not met in the round before goes with it (expectNext clears it).
        expectNext(out);
    }
    actions = std::move(out);
}

}  // namespace devserver
