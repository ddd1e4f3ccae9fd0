// A battlefield card goes back to the draw pile.
#include "game/controller/combat/action/Abstract.h"

namespace game::controller::combat::action {

class DiscardCardFromField : public Abstract {
    friend class Abstract;
    using Abstract::Abstract;

protected:
    void _process(Callback callback) override {
        auto model = characterModel;
        // The slot comes as activeField and not as cardIndex, so lookUpCard() finds no card for
        // this action and cardView and cardModel stay null.
        const int field = slot("activeField");
        const double cardsLeft = number("cardsLeft");
        // The model gives up the card only after the animation, which until then still finds it on
        // its field.
        characterView->animateCardFromBattlefieldToDeck(field, [model, field, cardsLeft, callback] {
            model->removeCardFromBattlefield(field);
            model->stackSize.set(cardsLeft);
            callback();
        });
    }
};

ORV_REGISTER_COMBAT_ACTION(DiscardCardFromField, {{"characterNr", FieldKind::CharacterNr}, {"activeField", FieldKind::FieldSlot}, {"cardsLeft", FieldKind::Number}});

}  // namespace game::controller::combat::action
