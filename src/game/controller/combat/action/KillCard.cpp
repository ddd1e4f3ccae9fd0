// The acting card dies and leaves its field.
#include "game/controller/combat/action/Abstract.h"

namespace game::controller::combat::action {

class KillCard : public Abstract {
    friend class Abstract;
    using Abstract::Abstract;

protected:
    void _process(Callback callback) override {
        // The lambda gets its own copies of model and field, so it reads nothing from the action
        // when the animation ends.
        auto model = characterModel;
        const int field = slot("cardIndex");
        cardView->animateDeath(text("deathEffect"), [model, field, callback] {
            // Removal comes before callback, so whatever callback starts runs after it.
            model->removeCardFromBattlefield(field);
            callback();
        });
    }
};

ORV_REGISTER_COMBAT_ACTION(KillCard, {{"characterNr", FieldKind::CharacterNr}, {"cardIndex", FieldKind::FieldSlot}});

}  // namespace game::controller::combat::action
