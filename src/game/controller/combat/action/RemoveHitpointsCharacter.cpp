// The acting combatant loses health.
#include "game/controller/combat/action/Abstract.h"

namespace game::controller::combat::action {

class RemoveHitpointsCharacter : public Abstract {
    friend class Abstract;
    using Abstract::Abstract;

protected:
    void _process(Callback callback) override {
        // The record's hp is taken as it stands: hp 12 with hpRemoved 3 stores 12 and animates 3.
        // It is stored even when there is no avatar.
        characterModel->hp.set(number("hp"));
        auto avatar = characterView->avatar();
        // No animation would call back, so complete here.
        if (!avatar) return callback();
        avatar->animateDamage(number("hpRemoved"), callback);
    }
};

ORV_REGISTER_COMBAT_ACTION(RemoveHitpointsCharacter, {{"characterNr", FieldKind::CharacterNr}, {"hp", FieldKind::Number}, {"hpRemoved", FieldKind::Number}});

}  // namespace game::controller::combat::action
