/*
 * Builds side 2 from its snapshot record and ignores a draw that is null or aims at an occupied
 * slot, so a repeated draw cannot replace a card.
 */
#include "game/model/combat/character/Enemy.h"

#include "game/model/combat/Slots.h"

namespace game::model::combat::character {

Enemy::Enemy(const nlohmann::json& record) : Abstract(2, record) {
    core::Slots<nlohmann::json> slots;
    forEachSlot(member(record, "cardsPoolSelection"), HAND_SLOTS, [&](int slot, const nlohmann::json& card) {
        // A null entry leaves its slot number out, so hasCardOnHand reports that slot as empty.
        if (!card.is_null()) slots[slot] = card;
    });
    hand.set(std::move(slots));
}

void Enemy::drawCard(int handSlot, const nlohmann::json& cardData) {
    if (cardData.is_null() || hasCardOnHand(handSlot)) return;
    hand.insert(cardData, handSlot);
}

}  // namespace game::model::combat::character
