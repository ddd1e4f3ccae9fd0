// A decoration leaves the acting card.
#include "game/controller/combat/action/Abstract.h"

namespace game::controller::combat::action {

class RemoveDecoration : public Abstract {
    friend class Abstract;
    using Abstract::Abstract;

protected:
    // Dereferencing the text relies on the Text rule for type below: a record without a string
    // there is refused before the action is built.
    void _process(Callback callback) override { cardView->removeDecoration(*text("type"), callback); }
};

ORV_REGISTER_COMBAT_ACTION(RemoveDecoration, {{"characterNr", FieldKind::CharacterNr}, {"cardIndex", FieldKind::FieldSlot}, {"type", FieldKind::Text}});

}  // namespace game::controller::combat::action
