// A decoration (freeze, immunity) shown on the acting card.
#include "game/controller/combat/action/Abstract.h"

namespace game::controller::combat::action {

class AddDecoration : public Abstract {
    friend class Abstract;
    using Abstract::Abstract;

protected:
    void _process(Callback callback) override { cardView->addDecoration(*text("type"), callback, false); }
};

ORV_REGISTER_COMBAT_ACTION(AddDecoration, {{"characterNr", FieldKind::CharacterNr}, {"cardIndex", FieldKind::FieldSlot}, {"type", FieldKind::Text}});

}  // namespace game::controller::combat::action
