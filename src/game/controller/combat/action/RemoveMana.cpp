// The opponent's mana after a move; the own moves lowered the own mana already.
#include "game/controller/combat/action/Abstract.h"

namespace game::controller::combat::action {

class RemoveMana : public Abstract {
    friend class Abstract;
    using Abstract::Abstract;

protected:
    void _process(Callback callback) override {
        if (!isLocalPlayer()) characterModel->setMana(number("mana"));
        callback();
    }
};

ORV_REGISTER_COMBAT_ACTION(RemoveMana, {{"characterNr", FieldKind::CharacterNr}, {"mana", FieldKind::Number}});

}  // namespace game::controller::combat::action
