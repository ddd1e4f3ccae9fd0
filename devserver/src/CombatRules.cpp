/*
 * Plays a combat by changing the two sides' state and appending an action record for each visible
 * effect, in the order the effects happen. A move is checked in full first, and a refusal changes
 * nothing. Ending a turn runs the attacks, starts the other side's turn and, when that side is the
 * computer, plays its turn through the same move methods, so one answer can carry both. Moves are
 * refused until clientReady() has started the first turn, and a non-zero winner_ stops further
 * play. Sides, hand slots, fields and spells count from 1; index 0 of their arrays is unused.
 */
#include "CombatRules.h"

#include <algorithm>

#include "GameWorld.h"

namespace devserver {
namespace {
// Reads 3, 3.0 and "3" as 3; 3.5, "3x", true and null give nothing. Callers must test the result
// before using it.
std::optional<int> whole(const nlohmann::json& v) {
    if (v.is_number_integer()) return v.get<int>();
    if (v.is_number_float()) {
        double d = v.get<double>();
        if (d == static_cast<int>(d)) return static_cast<int>(d);
        return std::nullopt;
    }
    if (v.is_string()) {
        try {
            std::size_t used = 0;
            // stoi stops quietly at the first character that isn't part of the number, so the
            // count of used characters is compared with the length. It throws on text without a
            // number or out of range, and the empty catch turns that into no value.
            int n = std::stoi(v.get<std::string>(), &used);
            if (used == v.get<std::string>().size()) return n;
        } catch (...) {
        }
    }
    return std::nullopt;
}

nlohmann::json spells(const CombatRules::Side& side) {
    nlohmann::json out = nlohmann::json::object();
    for (int s = 1; s <= 3; ++s) {
        // Slot s shows as spellId 10 + s, so 11 to 13. Only the mana and casted entries follow the
        // side's state. The targets allow the enemy alone, which matches the refusal of one's own
        // side in castSpell().
        out[std::to_string(s)] = {{"spellId", 10 + s},
                                  {"level", 1},
                                  {"mana", side.spellMana[s]},
                                  {"targetType", "single"},
                                  {"targets",
                                   {{"self", {{"hero", false}, {"cardField", false}}},
                                    {"enemy", {{"hero", true}, {"cardField", true}}}}},
                                  {"casted", side.casted[s]},
                                  {"locked", false}};
    }
    return out;
}
}  // namespace

std::optional<int> CombatRules::wholeNumber(const nlohmann::json& v) { return whole(v); }

// The base values repeat the current damage and hpMax, as a card keeps no separate ones. Armor,
// thorns, stun and poison appear only when set, and each ability becomes a key of its own with the
// value true.
nlohmann::json CombatRules::Card::record() const {
    nlohmann::json r = {{"cardId", cardId}, {"element", element}, {"damageBase", damage}, {"hpBase", hpMax},
                        {"level", 1},       {"mana", mana},       {"damage", damage},     {"hpMax", hpMax},
                        {"hp", hp},         {"ready", ready}};
    if (armor) r["armor"] = armor;
    if (thorns) r["thorns"] = thorns;
    if (stunned) r["stunned"] = stunned;
    if (poisoned) r["poisoned"] = true;
    for (const auto& ability : abilities) r[ability] = true;
    r["skillInfos"] = GameWorld::cardSkillInfos(cardId, abilities);
    return r;
}

// Each deck is reversed so that its first card lies at the back, where removal is cheap. A deck A
// B C D E deals A, B and C to slots 1 to 3, and D is drawn next. A deck shorter than the hand
// leaves the higher slots empty. This deal produces no actions; the client learns of it from the
// snapshot.
CombatRules::CombatRules(std::vector<Card> deck1, std::vector<Card> deck2, bool computer2, double maxTurnDuration)
    : maxTurnDuration_(maxTurnDuration) {
    sides_[1].pile = std::move(deck1);
    sides_[2].pile = std::move(deck2);
    sides_[1].name = "Player";
    sides_[2].name = computer2 ? "" : "Opponent";
    sides_[2].computer = computer2;
    for (int nr : {1, 2}) {
        auto& s = sides_[nr];
        std::reverse(s.pile.begin(), s.pile.end());  // draw from the back
        for (int h = 1; h <= HAND_SIZE && !s.pile.empty(); ++h) {
            s.hand[h] = s.pile.back();
            s.pile.pop_back();
        }
    }
}

// The viewer's own hand is sent as full records, the other side's as plain true, which shows that
// a slot is filled without giving away the card. Cards on the fields are open to both. Empty slots
// and fields have no key at all.
nlohmann::json CombatRules::snapshot(int viewer) const {
    nlohmann::json characters = nlohmann::json::object();
    for (int nr : {1, 2}) {
        const auto& s = sides_[nr];
        nlohmann::json active = nlohmann::json::object(), hand = nlohmann::json::object();
        for (int f = 1; f <= FIELDS; ++f)
            if (s.fields[f]) active[std::to_string(f)] = s.fields[f]->record();
        for (int h = 1; h <= HAND_SIZE; ++h)
            if (s.hand[h]) hand[std::to_string(h)] = nr == viewer ? s.hand[h]->record() : nlohmann::json(true);
        characters[std::to_string(nr)] = {
            {"info",
             {{"name", s.name}, {"npcId", s.computer ? 12 : 0}, {"heroId", s.computer ? 0 : 1}, {"hp", s.hp},
              {"hpBase", s.hpMax}, {"hpMax", s.hpMax}, {"level", s.level}, {"mana", s.mana}}},
            {"cardsLeft", s.pile.size()},
            {"spells", spells(s)},
            {"cardsActive", active},
            {"cardsPoolSelection", hand},
            {"emoteBlocked", 0}};
    }
    return {{"characterNr", std::to_string(viewer)},
            {"characterTurn", turn_},
            {"round", round_},
            {"turnForceTicker", turnTicker()},
            {"additionalData",
             {{"npcLevel", 1}, {"combatType", sides_[2].computer ? "campaign" : "pvp"}, {"zoneId", 1},
              {"maxTurnDuration", maxTurnDuration_}}},
            {"effects", nlohmann::json::object()},
            {"characters", characters}};
}

// A second call, or one after a side has quit, returns an empty list. If the computer goes first,
// its whole turn is in the list too, normally followed by the start of the player's turn.
CombatRules::Actions CombatRules::clientReady() {
    Actions out;
    if (started_ || finished()) return out;
    started_ = true;
    startTurn(firstSide_, out);
    if (sides_[turn_].computer) computerTurn(out);
    return out;
}

// Whole seconds are cut off, not rounded: 0.9 s gives 1 and 2.5 s gives 3. The lower limit of 0
// covers a replaced clock that steps backwards.
int CombatRules::turnTicker() const {
    if (!started_) return 1;
    const auto run = std::chrono::duration_cast<std::chrono::seconds>(clock_() - turnStartedAt_).count();
    return 1 + static_cast<int>(std::max<long long>(0, run));
}

// Runs for each turn of either side, so round_ counts single turns, not pairs.
void CombatRules::startTurn(int nr, Actions& out) {
    turn_ = nr;
    turnStartedAt_ = clock_();
    ++round_;
    auto& s = sides_[nr];
    // A card put down during a turn is not ready, so it first attacks at the end of its owner's
    // next turn. Stun is counted down only when the other side's turn starts, so a card with
    // stunned at 1 sits out one turn of its owner.
    for (int f = 1; f <= FIELDS; ++f)
        if (s.fields[f]) s.fields[f]->ready = s.fields[f]->stunned == 0;
    s.casted = {};
    out.push_back({{"actionName", "SwitchRound"}, {"characterNr", nr}, {"round", round_}});
    // Mana is set, not added, so what was left over is lost. It grows by one every second round:
    // rounds 1 and 2 give 2, round 3 gives 3, and the cap of 10 is reached in round 17.
    s.mana = std::min(MAX_MANA, (round_ + 1) / 2 + 1);
    out.push_back({{"actionName", "AddMana"}, {"characterNr", nr}, {"mana", s.mana}});
    draw(nr, out);
    out.push_back({{"actionName", "StartRound"}, {"characterNr", nr}});
    // The other side's stunned cards lose a round of stun.
    for (auto& card : sides_[other(nr)].fields)
        if (card && card->stunned > 0) --card->stunned;
}

// Fills every empty hand slot, not just one, until the pile runs out. cardsLeft is read after the
// card has left the pile.
void CombatRules::draw(int nr, Actions& out) {
    auto& s = sides_[nr];
    for (int h = 1; h <= HAND_SIZE; ++h) {
        if (s.hand[h] || s.pile.empty()) continue;
        s.hand[h] = s.pile.back();
        s.pile.pop_back();
        out.push_back({{"actionName", "AddCard"}, {"characterNr", nr}, {"handIndex", h},
                       {"cardsLeft", s.pile.size()}, {"card", s.hand[h]->record()}});
    }
}

// All checks come before the first change, so a refused play costs neither card nor mana. The
// order of the checks decides which error is reported when several apply.
CombatRules::Answer CombatRules::playCard(int nr, const nlohmann::json& cardIndex, const nlohmann::json& targetField) {
    auto h = whole(cardIndex), f = whole(targetField);
    if (finished()) return {"combat_finished", {}};
    if (turn_ != nr) return {"not_your_turn", {}};
    if (!h || *h < 1 || *h > HAND_SIZE || !f || *f < 1 || *f > FIELDS) return {"invalid_params", {}};
    auto& s = sides_[nr];
    if (!s.hand[*h]) return {"no_card", {}};
    if (s.fields[*f]) return {"field_occupied", {}};
    if (s.hand[*h]->mana > s.mana) return {"not_enough_mana", {}};
    // The card is copied because resetting the hand slot destroys the original.
    Card card = *s.hand[*h];
    s.hand[*h].reset();
    s.mana -= card.mana;
    card.ready = false;
    s.fields[*f] = card;
    ++s.cardsPlayed;
    Actions out;
    out.push_back({{"actionName", "PlayCard"}, {"characterNr", nr}, {"handIndex", *h}, {"targetField", *f},
                   {"card", card.record()}});
    // The record carries the mana that remains, not the amount spent.
    out.push_back({{"actionName", "RemoveMana"}, {"characterNr", nr}, {"mana", s.mana}});
    return {"", out};
}

CombatRules::Answer CombatRules::castSpell(int nr, const nlohmann::json& spellIndex,
                                           const nlohmann::json& targetCharacterNr, const nlohmann::json& targetField) {
    auto sp = whole(spellIndex), target = whole(targetCharacterNr);
    if (finished()) return {"combat_finished", {}};
    if (turn_ != nr) return {"not_your_turn", {}};
    if (!sp || *sp < 1 || *sp > 3 || !target || (*target != 1 && *target != 2)) return {"invalid_params", {}};
    // A boolean target field means the hero and becomes slot 0, as does the number 0. Slots 1 to 5
    // mean a card, which must be there.
    auto slot = targetField.is_boolean() ? std::optional<int>(0) : whole(targetField);
    if (!slot || *slot < 0 || *slot > FIELDS) return {"invalid_target", {}};
    auto& s = sides_[nr];
    if (s.casted[*sp]) return {"spell_casted", {}};
    if (s.spellMana[*sp] > s.mana) return {"not_enough_mana", {}};
    if (*target == nr) return {"invalid_target", {}};
    if (*slot > 0 && !sides_[*target].fields[*slot]) return {"invalid_target", {}};
    s.casted[*sp] = true;
    ++s.spellsCast;
    s.mana -= s.spellMana[*sp];
    Actions out;
    nlohmann::json cast = {{"characterNr", nr}, {"spellIndex", *sp}, {"characterNrTarget", *target},
                           {"projectileEffect", "fireball"}, {"impactEffect", "fire"}};
    if (*slot > 0) {
        cast["actionName"] = "CastSpellField";
        cast["targetField"] = *slot;
        out.push_back(cast);
        damageCard(*target, *slot, SPELL_DAMAGE, out);
    } else {
        cast["actionName"] = "CastSpellCharacter";
        out.push_back(cast);
        damageSide(*target, SPELL_DAMAGE, out);
    }
    // The mana record follows the damage, and the end check comes last, so a spell that decides
    // the combat has EndCombat as its final action.
    out.push_back({{"actionName", "RemoveMana"}, {"characterNr", nr}, {"mana", s.mana}});
    checkEnd(out);
    return {"", out};
}

// Armor lowers the blow first: amount 3 against armor 1 removes 2. hpRemoved isn't limited to what
// the card had left, so a card with 1 hit point hit for 2 reports hp 0 and hpRemoved 2. A dead
// card empties its field, so callers must not use it afterwards. The kill counts for the other
// side, even when thorns or poison caused it.
void CombatRules::damageCard(int nr, int field, int amount, Actions& out) {
    auto& card = sides_[nr].fields[field];
    if (!card) return;
    int dealt = std::max(0, amount - card->armor);
    card->hp = std::max(0, card->hp - dealt);
    out.push_back({{"actionName", "RemoveHitpointsCard"}, {"characterNr", nr}, {"cardIndex", field},
                   {"hp", card->hp}, {"hpRemoved", dealt}});
    if (card->hp == 0) {
        out.push_back({{"actionName", "KillCard"}, {"characterNr", nr}, {"cardIndex", field}});
        card.reset();
        ++sides_[other(nr)].cardsDestroyed;
    }
}

// Here the loss is limited to the hit points left: 3 against a side with 2 reports 2. It doesn't
// look for a winner, so the caller has to run checkEnd() afterwards.
void CombatRules::damageSide(int nr, int amount, Actions& out) {
    auto& s = sides_[nr];
    int dealt = std::min(s.hp, amount);
    s.hp -= dealt;
    out.push_back({{"actionName", "RemoveHitpointsCharacter"}, {"characterNr", nr}, {"hp", s.hp}, {"hpRemoved", dealt}});
}

// Goes through the fields in order; each ready card strikes the card opposite it, or the enemy
// side when that field is empty. A card killed by thorns doesn't shield or strike any more, and
// the loop stops as soon as a winner is set.
void CombatRules::attacks(int nr, Actions& out) {
    auto& own = sides_[nr];
    auto& enemy = sides_[other(nr)];
    for (int f = 1; f <= FIELDS && !finished(); ++f) {
        auto& card = own.fields[f];
        if (!card || !card->ready || card->stunned > 0) continue;
        if (enemy.fields[f]) {
            out.push_back({{"actionName", "AttackCard"}, {"characterNr", nr}, {"cardIndex", f}, {"target", {{"index", f}}}});
            // Read before the blow, because a killed card leaves its field empty. Its thorns still
            // hit back, reduced by the attacker's armor.
            int thorns = enemy.fields[f]->thorns;
            damageCard(other(nr), f, card->damage, out);
            if (thorns > 0) damageCard(nr, f, thorns, out);
        } else {
            out.push_back({{"actionName", "AttackCardCharacter"}, {"characterNr", nr}, {"cardIndex", f}});
            damageSide(other(nr), card->damage, out);
            checkEnd(out);
        }
    }
    // Poison: each poisoned card of the acting side loses a hit point.
    for (int f = 1; f <= FIELDS && !finished(); ++f)
        if (own.fields[f] && own.fields[f]->poisoned) damageCard(nr, f, 1, out);
}

CombatRules::Answer CombatRules::endTurn(int nr) {
    if (finished()) return {"combat_finished", {}};
    if (turn_ != nr) return {"not_your_turn", {}};
    Actions out;
    attacks(nr, out);
    // Turn damage strikes the side that ends its turn, even if it still holds cards in hand. It
    // can bring that side to 0 and so make the other side the winner.
    if (!finished() && sides_[nr].pile.empty()) {
        auto& s = sides_[nr];
        int dealt = std::min(s.hp, TURN_DAMAGE);
        s.hp -= dealt;
        out.push_back({{"actionName", "TurnDamageCharacter"}, {"characterNr", nr}, {"hp", s.hp}, {"hpRemoved", dealt}});
        checkEnd(out);
    }
    if (finished()) return {"", out};
    out.push_back({{"actionName", "EndRound"}, {"characterNr", nr}});
    // Reached only when the combat goes on, so the turn that decides it isn't counted.
    ++turns_;
    startTurn(other(nr), out);
    // This call and computerTurn() call each other, but only side 2 can be the computer, so the
    // chain ends when side 1's turn starts.
    if (sides_[turn_].computer) computerTurn(out);
    return {"", out};
}

void CombatRules::computerTurn(Actions& out) {
    int nr = turn_;
    auto& s = sides_[nr];
    ++computerTurns_;
    // Scripted plays pass through the same checks as a player's. A refused one adds no actions and
    // the next is still tried. Any non-empty script turns off the computer's own choice below.
    const auto scripted = computerPlays_ ? computerPlays_(computerTurns_) : std::vector<std::pair<int, int>>{};
    for (const auto& [slot, field] : scripted) {
        auto answer = playCard(nr, slot, field);
        out.insert(out.end(), answer.actions.begin(), answer.actions.end());
    }
    // Otherwise plays the dearest affordable cards onto free fields; casts one spell at the player, ends.
    bool played = scripted.empty();
    // Each pass plays one card onto the lowest free field. With 5 mana and costs 2, 4 and 1, it
    // plays the 4, then the 1, and stops as nothing is affordable. Equal costs go to the lower
    // slot.
    while (played) {
        played = false;
        int best = 0;
        for (int h = 1; h <= HAND_SIZE; ++h)
            if (s.hand[h] && s.hand[h]->mana <= s.mana && (!best || s.hand[h]->mana > s.hand[best]->mana)) best = h;
        int field = 0;
        for (int f = 1; f <= FIELDS && !field; ++f)
            if (!s.fields[f]) field = f;
        if (best && field) {
            auto answer = playCard(nr, best, field);
            out.insert(out.end(), answer.actions.begin(), answer.actions.end());
            played = answer.error.empty();
        }
    }
    // Comes after the cards, so the spell gets only the mana they left. The false aims it at the
    // player's hero rather than at a field.
    if (computerCasts_ && s.spellMana[1] <= s.mana && !finished()) {
        auto answer = castSpell(nr, 1, other(nr), false);
        out.insert(out.end(), answer.actions.begin(), answer.actions.end());
    }
    if (finished()) return;
    auto answer = endTurn(nr);
    out.insert(out.end(), answer.actions.begin(), answer.actions.end());
}

// Sets the winner at most once, so EndCombat can't be added twice. Call it after damage to a side;
// damage to cards can't end the combat.
void CombatRules::checkEnd(Actions& out) {
    if (finished()) return;
    for (int nr : {1, 2}) {
        if (sides_[nr].hp > 0) continue;
        winner_ = other(nr);
        out.push_back({{"actionName", "EndCombat"}, {"characterNrWinner", winner_}});
        return;
    }
}

// Doesn't check whose turn it is, so a side can give up at any moment, even before the first turn;
// clientReady() then starts nothing.
CombatRules::Answer CombatRules::quit(int nr) {
    if (finished()) return {"combat_finished", {}};
    winner_ = other(nr);
    return {"", {{{"actionName", "EndCombat"}, {"characterNrWinner", winner_}}}};
}

// Gives the figures as side nr sees them: 50 gold and 3 stars for the winner, 10 and none
// otherwise. While no winner is set, both sides get the lower figures. The length is derived from
// the turn count, so 4 turns give 80.
nlohmann::json CombatRules::result(int nr) const {
    auto stats = [](const Side& s) {
        return nlohmann::json{{"hp", s.hp}, {"cardsPlayed", s.cardsPlayed}, {"spellsCast", s.spellsCast},
                              {"cardsDestroyed", s.cardsDestroyed}};
    };
    return {{"rewards", nlohmann::json::array({{{"name", "gold"}, {"amount", winner_ == nr ? 50 : 10}, {"result", winner_ == nr ? 50 : 10}}})},
            {"stats", {{"combat", {{"turns", turns_}, {"length", turns_ * 20}}},
                       {"character", stats(sides_[nr])},
                       {"opponent", stats(sides_[other(nr)])}}},
            {"campaign", {{"starsAwarded", winner_ == nr ? 3 : 0}}}};
}

}  // namespace devserver
