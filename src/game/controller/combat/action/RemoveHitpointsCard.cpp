// The acting card is hit: the impact, then its health and the damage number.
#include "game/controller/combat/action/Abstract.h"

namespace game::controller::combat::action {

class RemoveHitpointsCard : public Abstract {
    friend class Abstract;
    using Abstract::Abstract;

protected:
    void _process(Callback callback) override {
        auto card = cardModel;
        auto view = cardView;
        // Both numbers are read before the impact starts, so the lambda works on copies and needs
        // nothing from the action.
        const double hp = number("hp");
        const double removed = number("hpRemoved");
        view->animateImpact(text("impactEffectDamage"), [card, view, hp, removed, callback] {
            // hp is the health left, not an amount to subtract: hp 3 with hpRemoved 2 sets 3 and
            // animates 2.
            card->current.hp.set(hp);
            view->animateDamage(removed, callback);
        });
    }
};

ORV_REGISTER_COMBAT_ACTION(RemoveHitpointsCard, {{"characterNr", FieldKind::CharacterNr}, {"cardIndex", FieldKind::FieldSlot}, {"hp", FieldKind::Number}, {"hpRemoved", FieldKind::Number}});

}  // namespace game::controller::combat::action
