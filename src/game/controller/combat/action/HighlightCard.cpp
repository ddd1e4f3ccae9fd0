// The acting card's trigger lights up.
#include "game/controller/combat/action/Abstract.h"

namespace game::controller::combat::action {

class HighlightCard : public Abstract {
    friend class Abstract;
    using Abstract::Abstract;

protected:
    // The highlight itself receives the callback, so the action lasts until the card view calls
    // it; no model value is set here.
    void _process(Callback callback) override { cardView->animateTriggerHighlight(callback); }
};

ORV_REGISTER_COMBAT_ACTION(HighlightCard, {{"characterNr", FieldKind::CharacterNr}, {"cardIndex", FieldKind::FieldSlot}});

}  // namespace game::controller::combat::action
