#pragma once
// The opponent's hand: a full-size card back for every slot of the hand model that holds a value
// (a card record, or true for a card the client does not know), layered slot 3 over 2 over 1.
#include <memory>

#include "game/model/combat/character/Enemy.h"
#include "game/view/component/combat/hand/Abstract.h"

namespace game::view::component::combat::hand {

class Enemy : public Abstract {
public:
    static constexpr double SLOT_DISTANCE = 60;

    static std::shared_ptr<Enemy> create(const std::shared_ptr<model::combat::character::Enemy>& model);

    Place slotPlace(int slot) const override;
    // A new card back in the slot (after the opponent's draw flight).
    void addCard(int position);

    const char* typeName() const override { return "game.view.component.combat.hand.Enemy"; }

protected:
    void unsubscribeModel() override;
    void follow() override;

private:
    std::weak_ptr<model::combat::character::Enemy> model_;
};

}  // namespace game::view::component::combat::hand
