// The acting card attacks the other side's avatar.
#include "game/controller/combat/action/Abstract.h"

namespace game::controller::combat::action {

class AttackCardCharacter : public Abstract {
    friend class Abstract;
    using Abstract::Abstract;

protected:
    void _process(Callback callback) override { characterView->animateAttack(slot("cardIndex"), 0, callback); }
};

ORV_REGISTER_COMBAT_ACTION(AttackCardCharacter, {{"characterNr", FieldKind::CharacterNr}, {"cardIndex", FieldKind::FieldSlot}});

}  // namespace game::controller::combat::action
