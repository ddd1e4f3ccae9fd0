#pragma once
// The opponent's combatant (side 2): its hand holds the records as they come, or true for a card
// whose face the client does not know.
#include <optional>

#include "game/model/combat/character/Abstract.h"

namespace game::model::combat::character {

class Enemy : public Abstract {
public:
    explicit Enemy(const nlohmann::json& record);

    core::ObservableArray<nlohmann::json> hand;

    std::optional<nlohmann::json> getCardOnHand(int handSlot) const { return hand.getByIndex(handSlot); }
    bool hasCardOnHand(int handSlot) const override { return hand.getByIndex(handSlot).has_value(); }
    void removeCardFromHand(int handSlot) override { hand.removeByIndex(handSlot); }
    // Any value but null into an empty slot.
    void drawCard(int handSlot, const nlohmann::json& cardData) override;
};

}  // namespace game::model::combat::character
