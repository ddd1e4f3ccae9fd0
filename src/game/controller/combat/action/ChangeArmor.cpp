// The acting card's current armor.
#include "game/controller/combat/action/Abstract.h"

namespace game::controller::combat::action {

class ChangeArmor : public Abstract {
    friend class Abstract;
    using Abstract::Abstract;

protected:
    void _process(Callback callback) override {
        // The record's number replaces the current value and is not added to it: armor 3 with a
        // record of 5 becomes 5, not 8.
        cardModel->current.armor.set(number("armor"));
        callback();
    }
};

ORV_REGISTER_COMBAT_ACTION(ChangeArmor, {{"characterNr", FieldKind::CharacterNr}, {"cardIndex", FieldKind::FieldSlot}, {"armor", FieldKind::Number}});

}  // namespace game::controller::combat::action
