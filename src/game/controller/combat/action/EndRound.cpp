// A combatant's turn ends. Outside a group it runs the moment its message is read, ahead of the
// queued animations, so no move can follow the end of the turn.
#include "game/controller/combat/Controls.h"
#include "game/controller/combat/action/Abstract.h"

namespace game::controller::combat::action {

class EndRound : public Abstract {
    friend class Abstract;

protected:
    EndRound(const screen::ScenePtr& scene, const nlohmann::json& record) : Abstract(scene, record) {
        options.addToQueue = false;
    }

    void _process(Callback callback) override {
        if (isLocalPlayer() && combatScene) combatScene->playerTurnEnded({});
        characterModel->isActive.set(false);
        if (auto* controls = Controls::current()) controls->stopRoundTicker();
        callback();
    }
};

ORV_REGISTER_COMBAT_ACTION(EndRound, {{"characterNr", FieldKind::CharacterNr}});

}  // namespace game::controller::combat::action
