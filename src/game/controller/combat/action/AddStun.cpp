// A stun hits the acting card: after the impact it is stunned for `rounds`, or resists.
#include "game/controller/combat/action/Abstract.h"

namespace game::controller::combat::action {

class AddStun : public Abstract {
    friend class Abstract;
    using Abstract::Abstract;

protected:
    void _process(Callback callback) override {
        auto card = cardModel;
        auto view = cardView;
        const bool success = field("success").is_boolean() && field("success").get<bool>();
        const double rounds = number("rounds");
        view->animateImpact(text("impactEffect"), [card, view, success, rounds, callback] {
            if (success) card->stunned.set(rounds);
            else view->animateStunResis();
            callback();
        });
    }
};

ORV_REGISTER_COMBAT_ACTION(AddStun, {{"characterNr", FieldKind::CharacterNr}, {"cardIndex", FieldKind::FieldSlot}});

}  // namespace game::controller::combat::action
