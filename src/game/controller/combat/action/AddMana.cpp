// The acting combatant's mana is set.
#include "game/controller/combat/action/Abstract.h"

namespace game::controller::combat::action {

class AddMana : public Abstract {
    friend class Abstract;
    using Abstract::Abstract;

protected:
    void _process(Callback callback) override {
        // The record's number is handed over as it is, not added to the present mana. Nothing is
        // animated, so the callback runs before `_process` returns.
        characterModel->setMana(number("mana"));
        callback();
    }
};

ORV_REGISTER_COMBAT_ACTION(AddMana, {{"characterNr", FieldKind::CharacterNr}, {"mana", FieldKind::Number}});

}  // namespace game::controller::combat::action
