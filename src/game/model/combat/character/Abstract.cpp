/*
 * Models one side of a combat: built once from the snapshot, then changed by small calls for
 * spells, cards and rounds. State sits in observables, and cards and spells are found by slot
 * number, with null for an empty one. Putting a card on a field goes through spawnCard, which
 * builds a new Active from the record.
 */
#include "game/model/combat/character/Abstract.h"

#include "game/model/Number.h"
#include "game/model/combat/Slots.h"

namespace game::model::combat::character {

// Gives a shared null instead of failing, so look-ups can be chained through absent parts. The
// reference may point into the record and must not outlive it.
const nlohmann::json& Abstract::member(const nlohmann::json& record, const char* key) {
    static const nlohmann::json none;
    if (!record.is_object()) return none;
    auto it = record.find(key);
    return it == record.end() ? none : *it;
}

Abstract::Abstract(int side, const nlohmann::json& record)
    : group(side), battlefieldArea(member(record, "cardsActive"), member(record, "fieldEffects")) {
    const auto& info = member(record, "info");
    const double npcId = numberField(info, "npcId").value_or(0);
    // A positive npcId decides that this side is an opponent; otherwise the id is the hero's and
    // the type keeps its default.
    if (npcId > 0) {
        id = static_cast<std::int64_t>(npcId);
        type = "npc";
    } else {
        id = toId(member(info, "heroId"));
    }
    if (const auto& n = member(info, "name"); n.is_string()) name = n.get<std::string>();
    hp.set(numberField(info, "hp").value_or(0));
    hpBase.set(numberField(info, "hpBase").value_or(0));
    hpMax.set(numberField(info, "hpMax").value_or(0));
    level.set(numberField(info, "level").value_or(0));
    mana.set(numberField(info, "mana").value_or(0));
    // Read from the record itself, not from `info` like the values above.
    stackSize.set(numberField(record, "cardsLeft").value_or(0));
    core::Slots<std::shared_ptr<Spell>> slots;
    forEachSlot(member(record, "spells"), SPELL_SLOTS, [&](int slot, const nlohmann::json& spell) {
        if (spell.is_object()) slots[slot] = std::make_shared<Spell>(spell);
    });
    spells.set(std::move(slots));
}

std::shared_ptr<card::combat::Active> Abstract::getCardInSlot(int field) const {
    // A hole and a field holding null both come back as null.
    return battlefieldArea.cards.getByIndex(field).value_or(nullptr);
}

std::shared_ptr<Spell> Abstract::getSpell(int spellSlot) const { return spells.getByIndex(spellSlot).value_or(nullptr); }

// Casting only sets the flag, which revertSpell takes back for one slot and resetSpells for all;
// an empty slot is ignored.
void Abstract::castSpell(int spellSlot) {
    if (auto s = getSpell(spellSlot)) s->casted.set(true);
}

void Abstract::revertSpell(int spellSlot) {
    if (auto s = getSpell(spellSlot)) s->casted.set(false);
}

void Abstract::resetSpells() {
    for (const auto& [slot, spell] : spells.get())
        if (spell) spell->casted.set(false);
}

void Abstract::removeCardFromBattlefield(int field) { battlefieldArea.cards.removeByIndex(field); }

void Abstract::spawnCard(int field, const nlohmann::json& cardData) {
    battlefieldArea.cards.insert(std::make_shared<card::combat::Active>(cardData), field);
}

// The hand gives up its card before the field gets one. The new card comes from cardData, not from
// the object in the hand.
void Abstract::playCard(int handSlot, int field, const nlohmann::json& cardData) {
    removeCardFromHand(handSlot);
    spawnCard(field, cardData);
}

// Replaces the card instead of changing it, so a pointer obtained earlier refers to the old card
// and sees no further changes.
void Abstract::updateCard(int field, const nlohmann::json& cardData) {
    removeCardFromBattlefield(field);
    spawnCard(field, cardData);
}

// Stunned cards become ready too, since stun is tracked separately.
void Abstract::activateCards() {
    for (const auto& [field, card] : battlefieldArea.cards.get())
        if (card) card->ready.set(true);
}

void Abstract::decreaseStun() {
    // A stun of 2 goes to 1, then 0, and stays there.
    for (const auto& [field, card] : battlefieldArea.cards.get())
        if (card && card->stunned.get() > 0) card->stunned.set(card->stunned.get() - 1);
}

}  // namespace game::model::combat::character
