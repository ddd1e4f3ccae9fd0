// The combat is decided. When read, no further move is possible; when its turn comes the winner is
// recorded, the socket closes and, once the pushed result is also in, the result is shown.
#include "game/controller/combat/Controls.h"
#include "game/controller/combat/action/Abstract.h"

namespace game::controller::combat::action {

class EndCombat : public Abstract {
    friend class Abstract;
    using Abstract::Abstract;

protected:
    void _onAdd() override {
        auto& combat = game::model::Combat::instance();
        combat.isFinished = true;
        for (int side : {1, 2})
            if (auto c = combat.character(side)) c->isActive.set(false);
        if (combatScene) combatScene->playerTurnEnded({});
    }

    void _process(Callback callback) override {
        auto& combat = game::model::Combat::instance();
        combat.getCombatResult().initWithWinnerId(field("characterNrWinner"));
        auto* controls = Controls::current();
        if (controls) {
            controls->stopRoundTicker();
            controls->disconnectCombat();
            if (combat.getCombatResult().isInitialized()) controls->resultComplete();
        }
        callback();
    }
};

ORV_REGISTER_COMBAT_ACTION(EndCombat, {{"characterNrWinner", FieldKind::CharacterNr}});

}  // namespace game::controller::combat::action
