// The acting card is no longer poisoned.
#include "game/controller/combat/action/Abstract.h"

namespace game::controller::combat::action {

class RemovePoison : public Abstract {
    friend class Abstract;
    using Abstract::Abstract;

protected:
    void _process(Callback callback) override {
        // Only the model flag changes here. No animation is started, so there is nothing to wait
        // for and the action completes within this same call.
        cardModel->poisoned.set(false);
        callback();
    }
};

ORV_REGISTER_COMBAT_ACTION(RemovePoison, {{"characterNr", FieldKind::CharacterNr}, {"cardIndex", FieldKind::FieldSlot}});

}  // namespace game::controller::combat::action
