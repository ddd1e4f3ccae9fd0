// The acting card's current damage.
#include "game/controller/combat/action/Abstract.h"

namespace game::controller::combat::action {

class ChangeDamage : public Abstract {
    friend class Abstract;
    using Abstract::Abstract;

protected:
    void _process(Callback callback) override {
        // Only `current` is written. cardModel can be used unchecked because lookUpCard() has
        // already dropped the action if the slot named by cardIndex gave no card.
        cardModel->current.damage.set(number("damage"));
        callback();
    }
};

ORV_REGISTER_COMBAT_ACTION(ChangeDamage, {{"characterNr", FieldKind::CharacterNr}, {"cardIndex", FieldKind::FieldSlot}, {"damage", FieldKind::Number}});

}  // namespace game::controller::combat::action
