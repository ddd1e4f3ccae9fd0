// The turn passes: the acting combatant's cards become ready, the round number is set, and the
// turn banner of the own or the opponent's turn is shown.
#include "game/controller/combat/Controls.h"
#include "game/controller/combat/action/Abstract.h"

namespace game::controller::combat::action {

class SwitchRound : public Abstract {
    friend class Abstract;
    using Abstract::Abstract;

protected:
    void _process(Callback callback) override {
        characterModel->activateCards();
        game::model::Combat::instance().round.set(number("round"));
        auto* controls = Controls::current();
        if (!controls) return callback();
        controls->tutorialTrigger("switchRound", slot("characterNr"));
        if (isLocalPlayer()) controls->startOwnTurn(callback);
        else controls->startEnemyTurn(callback);
    }
};

ORV_REGISTER_COMBAT_ACTION(SwitchRound, {{"characterNr", FieldKind::CharacterNr}, {"round", FieldKind::Number}});

}  // namespace game::controller::combat::action
