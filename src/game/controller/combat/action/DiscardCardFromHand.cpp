// A hand card goes back to the draw pile. The own card can no longer be played from the
// moment the message is read.
#include "game/controller/combat/action/Abstract.h"

namespace game::controller::combat::action {

class DiscardCardFromHand : public Abstract {
    friend class Abstract;
    using Abstract::Abstract;

protected:
    void _onAdd() override {
        if (!isLocalPlayer()) return;
        auto self = std::static_pointer_cast<game::model::combat::character::Self>(characterModel);
        if (auto card = self->getCardOnHand(slot("handIndex"))) card->discarded = true;
        if (characterView)
            if (auto hand = characterView->hand()) hand->highlightCards();
    }
    void _process(Callback callback) override {
        auto model = characterModel;
        const int handIndex = slot("handIndex");
        const double cardsLeft = number("cardsLeft");
        characterView->animateCardFromHandToDeck(handIndex, [model, handIndex, cardsLeft, callback] {
            model->removeCardFromHand(handIndex);
            model->stackSize.set(cardsLeft);
            callback();
        });
    }
};

ORV_REGISTER_COMBAT_ACTION(DiscardCardFromHand, {{"characterNr", FieldKind::CharacterNr}, {"handIndex", FieldKind::HandSlot}, {"cardsLeft", FieldKind::Number}});

}  // namespace game::controller::combat::action
