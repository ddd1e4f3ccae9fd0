// A card played from a hand onto the battlefield. The opponent's play is flown and then moved in the
// models. The own play was flown optimistically and lands in the models when its flight ends; the
// server's record then replaces the landed card. When the optimistic card has not landed within
// OWN_CARD_WAIT_MS (a cancelled flight, a revert, a rejoin), the record is applied as it stands:
// the card moves from the hand when it is still there, otherwise it is spawned onto the field.
#include "core/helper/errorReport.h"
#include "game/controller/combat/action/Abstract.h"

namespace game::controller::combat::action {

class PlayCard : public Abstract {
    friend class Abstract;
    using Abstract::Abstract;

public:
    static constexpr double OWN_CARD_POLL_MS = 100;
    static constexpr double OWN_CARD_WAIT_MS = 3000;
    static constexpr int MAX_POLLS = static_cast<int>(OWN_CARD_WAIT_MS / OWN_CARD_POLL_MS);

protected:
    void _process(Callback callback) override {
        const int handIndex = slot("handIndex");
        const int field = slot("targetField");
        const nlohmann::json card = data["card"];
        auto model = characterModel;
        if (!isLocalPlayer()) {
            auto view = characterView;
            view->animatePlayCard(handIndex, field, [model, view, handIndex, field, card, callback] {
                model->playCard(handIndex, field, card);
                view->animatePositionCard(field, callback);
            });
            return;
        }
        if (model->getCardInSlot(field)) {
            model->updateCard(field, card);
            return callback();
        }
        auto polls = std::make_shared<int>(0);
        auto finished = std::make_shared<bool>(false);
        auto record = data;
        after(OWN_CARD_POLL_MS, [model, handIndex, field, card, callback, polls, finished, record] {
            if (*finished) return;
            if (model->getCardInSlot(field)) {
                *finished = true;
                model->updateCard(field, card);
                return callback();
            }
            if (++*polls < MAX_POLLS) return;
            *finished = true;
            core::helper::errorReport::logWarning("PlayCard: the own card did not land, the record is applied", record);
            if (model->hasCardOnHand(handIndex)) model->playCard(handIndex, field, card);
            else model->spawnCard(field, card);
            callback();
        }, 0);
    }
};

ORV_REGISTER_COMBAT_ACTION(PlayCard, {{"characterNr", FieldKind::CharacterNr},
                                      {"handIndex", FieldKind::HandSlot},
                                      {"targetField", FieldKind::FieldSlot},
                                      {"card", FieldKind::Record}});

}  // namespace game::controller::combat::action
