// The acting card's current thorns.
#include "game/controller/combat/action/Abstract.h"

namespace game::controller::combat::action {

class ChangeThorns : public Abstract {
    friend class Abstract;
    using Abstract::Abstract;

protected:
    void _process(Callback callback) override {
        // The number is the new value and not a difference, so setting it twice gives the same
        // thorns. The callback runs before `_process` returns.
        cardModel->current.thorns.set(number("thorns"));
        callback();
    }
};

ORV_REGISTER_COMBAT_ACTION(ChangeThorns, {{"characterNr", FieldKind::CharacterNr}, {"cardIndex", FieldKind::FieldSlot}, {"thorns", FieldKind::Number}});

}  // namespace game::controller::combat::action
