// An impact on a field of the acting side.
#include "game/controller/combat/action/Abstract.h"

namespace game::controller::combat::action {

class ImpactField : public Abstract {
    friend class Abstract;
    using Abstract::Abstract;

protected:
    void _process(Callback callback) override {
        auto target = sideField(slot("targetField"));
        // With no field view to animate, the action completes at once; otherwise whoever waits for
        // the callback would never go on.
        if (!target) return callback();
        target->animateImpact(text("impactEffect"), callback);
    }
};

// targetField is checked to be 1 to 5 before the action is built.
ORV_REGISTER_COMBAT_ACTION(ImpactField, {{"characterNr", FieldKind::CharacterNr}, {"targetField", FieldKind::FieldSlot}});

}  // namespace game::controller::combat::action
