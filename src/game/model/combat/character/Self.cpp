/*
 * Builds side 1 from its snapshot record, turning card records into on-hand models, and handles
 * drawing a card and taking a played one back.
 */
#include "game/model/combat/character/Self.h"

#include "game/model/combat/Slots.h"

namespace game::model::combat::character {

Self::Self(const nlohmann::json& record, const HeroLookup& ownedHero) : Abstract(1, record) {
    // The aliasing pointer refers to the hero's own array and keeps the whole hero alive. With no
    // look-up function or no such hero, the base class's empty array stays.
    if (auto hero = ownedHero ? ownedHero(id) : nullptr)
        nextSpellUnlocks = std::shared_ptr<core::ObservableArray<nlohmann::json>>(hero, &hero->nextSpellUnlocks);
    core::Slots<std::shared_ptr<card::combat::OnHand>> slots;
    forEachSlot(member(record, "cardsPoolSelection"), HAND_SLOTS, [&](int slot, const nlohmann::json& card) {
        if (card.is_object()) slots[slot] = std::make_shared<card::combat::OnHand>(card);
    });
    hand.set(std::move(slots));
}

std::shared_ptr<card::combat::OnHand> Self::getCardOnHand(int handSlot) const {
    return hand.getByIndex(handSlot).value_or(nullptr);
}

void Self::drawCard(int handSlot, const nlohmann::json& cardData) {
    if (!cardData.is_object() || hasCardOnHand(handSlot)) return;
    hand.insert(std::make_shared<card::combat::OnHand>(cardData), handSlot);
}

void Self::revertPlayCard(int handSlot, int field, const nlohmann::json& cardData) {
    // drawCard ignores an occupied slot, so the hand slot must be empty on entry or the record
    // does not return to the hand.
    removeCardFromBattlefield(field);
    drawCard(handSlot, cardData);
}

}  // namespace game::model::combat::character
