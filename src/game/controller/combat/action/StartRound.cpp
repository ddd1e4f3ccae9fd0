// A combatant's round starts: it becomes active with its spells ready again; the local player's
// turn-start animation is answered with "animationComplete"; then the other side's stunned cards
// lose a round of stun and the turn timer starts.
#include "game/controller/combat/Controls.h"
#include "game/controller/combat/action/Abstract.h"

namespace game::controller::combat::action {

class StartRound : public Abstract {
    friend class Abstract;
    using Abstract::Abstract;

    void finishRound(const Callback& callback) {
        auto& combat = game::model::Combat::instance();
        if (cleared || !combat.self) return callback();
        if (auto other = combat.getEnemy(field("characterNr"))) other->decreaseStun();
        if (auto* controls = Controls::current()) controls->startRoundTicker(slot("characterNr"));
        callback();
    }

protected:
    void _process(Callback callback) override {
        characterModel->isActive.set(true);
        characterModel->resetSpells();
        auto self = std::static_pointer_cast<StartRound>(shared_from_this());
        if (isLocalPlayer() && combatScene) {
            combatScene->playerTurnStarted([self, callback] {
                if (auto* controls = Controls::current()) controls->animationComplete();
                self->finishRound(callback);
            });
        } else {
            after(500, [self, callback] { self->finishRound(callback); });
        }
    }
};

ORV_REGISTER_COMBAT_ACTION(StartRound, {{"characterNr", FieldKind::CharacterNr}});

}  // namespace game::controller::combat::action
