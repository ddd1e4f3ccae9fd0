// The acting combatant is healed.
#include "game/controller/combat/action/Abstract.h"

namespace game::controller::combat::action {

class HealCharacter : public Abstract {
    friend class Abstract;
    using Abstract::Abstract;

protected:
    void _process(Callback callback) override {
        // Set before the avatar is looked up, so the model has the new health even when there is
        // nothing to animate.
        characterModel->hp.set(number("hp"));
        auto avatar = characterView->avatar();
        // Without an avatar no animation would complete the action.
        if (!avatar) return callback();
        avatar->animateHeal(number("heal"), callback);
    }
};

ORV_REGISTER_COMBAT_ACTION(HealCharacter, {{"characterNr", FieldKind::CharacterNr}, {"hp", FieldKind::Number}});

}  // namespace game::controller::combat::action
