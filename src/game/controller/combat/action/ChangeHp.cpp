// The acting card's maximum and current health.
#include "game/controller/combat/action/Abstract.h"

namespace game::controller::combat::action {

class ChangeHp : public Abstract {
    friend class Abstract;
    using Abstract::Abstract;

protected:
    void _process(Callback callback) override {
        // The maximum goes first, so health is not above it in between. A card at 5 of 5 with
        // hpMax 8 and hp 7 passes through 5 of 8 to 7 of 8.
        cardModel->max.hp.set(number("hpMax"));
        cardModel->current.hp.set(number("hp"));
        callback();
    }
};

ORV_REGISTER_COMBAT_ACTION(ChangeHp, {{"characterNr", FieldKind::CharacterNr}, {"cardIndex", FieldKind::FieldSlot}, {"hpMax", FieldKind::Number}, {"hp", FieldKind::Number}});

}  // namespace game::controller::combat::action
