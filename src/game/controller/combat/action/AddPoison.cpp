// The acting card is poisoned.
#include "game/controller/combat/action/Abstract.h"

namespace game::controller::combat::action {

class AddPoison : public Abstract {
    friend class Abstract;
    using Abstract::Abstract;

protected:
    void _process(Callback callback) override {
        // A plain flag without an amount, so poisoning a card twice leaves it as after the first
        // time. The callback follows without waiting for an animation.
        cardModel->poisoned.set(true);
        callback();
    }
};

ORV_REGISTER_COMBAT_ACTION(AddPoison, {{"characterNr", FieldKind::CharacterNr}, {"cardIndex", FieldKind::FieldSlot}});

}  // namespace game::controller::combat::action
