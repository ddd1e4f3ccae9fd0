// A field effect laid on a field of the acting side, with its start animation.
#include "game/controller/combat/action/Abstract.h"

namespace game::controller::combat::action {

class AddFieldEffect : public Abstract {
    friend class Abstract;
    using Abstract::Abstract;

protected:
    void _process(Callback callback) override {
        auto target = sideField(slot("targetField"));
        if (!target) return callback();
        target->addEffect(*text("fieldEffectType"), callback, false);
    }
};

ORV_REGISTER_COMBAT_ACTION(AddFieldEffect, {{"characterNr", FieldKind::CharacterNr}, {"targetField", FieldKind::FieldSlot}, {"fieldEffectType", FieldKind::Text}});

}  // namespace game::controller::combat::action
