// The acting card is no longer stunned.
#include "game/controller/combat/action/Abstract.h"

namespace game::controller::combat::action {

class RemoveStun : public Abstract {
    friend class Abstract;
    using Abstract::Abstract;

protected:
    void _process(Callback callback) override {
        // The stun is a number of rounds, not a flag, so 0 drops all remaining rounds at once,
        // where the start of a round takes off one.
        cardModel->stunned.set(0);
        callback();
    }
};

ORV_REGISTER_COMBAT_ACTION(RemoveStun, {{"characterNr", FieldKind::CharacterNr}, {"cardIndex", FieldKind::FieldSlot}});

}  // namespace game::controller::combat::action
