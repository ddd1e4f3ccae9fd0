// The acting card may attack.
#include "game/controller/combat/action/Abstract.h"

namespace game::controller::combat::action {

class AddCharge : public Abstract {
    friend class Abstract;
    using Abstract::Abstract;

protected:
    void _process(Callback callback) override {
        // cardModel needs no check: the registration asks for a cardIndex, and lookUpCard() drops
        // the action when that slot gives no card model.
        cardModel->ready.set(true);
        callback();
    }
};

ORV_REGISTER_COMBAT_ACTION(AddCharge, {{"characterNr", FieldKind::CharacterNr}, {"cardIndex", FieldKind::FieldSlot}});

}  // namespace game::controller::combat::action
