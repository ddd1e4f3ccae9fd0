#pragma once
// The local player's combatant (side 1): its hand holds on-hand card models.
#include <functional>
#include <memory>

#include "game/model/Hero.h"
#include "game/model/card/combat/OnHand.h"
#include "game/model/combat/character/Abstract.h"

namespace game::model::combat::character {

class Self : public Abstract {
public:
    using HeroLookup = std::function<std::shared_ptr<game::model::Hero>(std::int64_t heroId)>;

    // `ownedHero` finds the player's hero of that id (its spell unlocks are shared).
    Self(const nlohmann::json& record, const HeroLookup& ownedHero);

    core::ObservableArray<std::shared_ptr<card::combat::OnHand>> hand;

    std::shared_ptr<card::combat::OnHand> getCardOnHand(int handSlot) const;
    bool hasCardOnHand(int handSlot) const override { return getCardOnHand(handSlot) != nullptr; }
    void removeCardFromHand(int handSlot) override { hand.removeByIndex(handSlot); }
    // Only a card record (an object) into an empty slot.
    void drawCard(int handSlot, const nlohmann::json& cardData) override;
    // Takes a played card back: off the field, its record back into the hand slot.
    void revertPlayCard(int handSlot, int field, const nlohmann::json& cardData);
};

}  // namespace game::model::combat::character
