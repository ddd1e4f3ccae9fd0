// The shot of the turn's end at the acting combatant's avatar, then the damage. An action
// cleared during the shot leaves the models alone.
#include "game/controller/combat/action/Abstract.h"

namespace game::controller::combat::action {

class TurnDamageCharacter : public Abstract {
    friend class Abstract;
    using Abstract::Abstract;

protected:
    void _process(Callback callback) override {
        auto self = std::static_pointer_cast<TurnDamageCharacter>(shared_from_this());
        auto model = characterModel;
        auto avatar = characterView->avatar();
        const double hp = number("hp");
        const double removed = number("hpRemoved");
        combatScene->animateTurnDamage(slot("characterNr"), avatar, [self, model, avatar, hp, removed, callback] {
            if (self->cleared) return callback();
            model->hp.set(hp);
            if (!avatar) return callback();
            avatar->animateDamage(removed, callback);
        });
    }
};

ORV_REGISTER_COMBAT_ACTION(TurnDamageCharacter, {{"characterNr", FieldKind::CharacterNr}, {"hp", FieldKind::Number}, {"hpRemoved", FieldKind::Number}});

}  // namespace game::controller::combat::action
