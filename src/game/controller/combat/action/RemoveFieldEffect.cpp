// The effect on a field of the acting side fades out.
#include "game/controller/combat/action/Abstract.h"

namespace game::controller::combat::action {

class RemoveFieldEffect : public Abstract {
    friend class Abstract;
    using Abstract::Abstract;

protected:
    void _process(Callback callback) override {
        auto target = sideField(slot("targetField"));
        if (!target) return callback();
        target->removeEffect(callback);
    }
};

ORV_REGISTER_COMBAT_ACTION(RemoveFieldEffect, {{"characterNr", FieldKind::CharacterNr}, {"targetField", FieldKind::FieldSlot}});

}  // namespace game::controller::combat::action
