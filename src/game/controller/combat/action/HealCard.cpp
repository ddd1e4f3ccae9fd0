// The acting card is healed; the impact runs alongside, unwaited.
#include "game/controller/combat/action/Abstract.h"

namespace game::controller::combat::action {

class HealCard : public Abstract {
    friend class Abstract;
    using Abstract::Abstract;

protected:
    void _process(Callback callback) override {
        // hp is the new total and replaces the old value; heal only feeds the animation.
        cardModel->current.hp.set(number("hp"));
        // The empty callback leaves completion to the heal animation alone, so the action does not
        // complete twice.
        cardView->animateImpact(text("impactEffect"), [] {});
        cardView->animateHeal(number("heal"), callback);
    }
};

ORV_REGISTER_COMBAT_ACTION(HealCard, {{"characterNr", FieldKind::CharacterNr}, {"cardIndex", FieldKind::FieldSlot}, {"hp", FieldKind::Number}});

}  // namespace game::controller::combat::action
