// A card drawn into a hand slot; the opponent's cards may come without their face (true).
#include "game/controller/combat/action/Abstract.h"

namespace game::controller::combat::action {

class AddCard : public Abstract {
    friend class Abstract;
    using Abstract::Abstract;

protected:
    void _process(Callback callback) override {
        const int handIndex = slot("handIndex");
        // The model is given the card and the new pile size before the draw animation starts; only
        // the callback waits for the animation.
        characterModel->drawCard(handIndex, data.contains("card") ? data["card"] : nlohmann::json(true));
        characterModel->stackSize.set(number("cardsLeft"));
        // The lambda holds the side view itself and not the action, so a clear() during the
        // animation, which resets characterView, does not take it away.
        auto view = characterView;
        const bool local = isLocalPlayer();
        view->animateDraw(handIndex, [view, local, callback] {
            if (local)
                if (auto hand = view->hand()) hand->highlightCards();
            callback();
        });
    }
};

ORV_REGISTER_COMBAT_ACTION(AddCard, {{"characterNr", FieldKind::CharacterNr}, {"handIndex", FieldKind::HandSlot}, {"cardsLeft", FieldKind::Number}});

}  // namespace game::controller::combat::action
