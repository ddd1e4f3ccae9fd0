// The tutorial's actions: a new expected move ("action" ".*" clears it) and a step marker.
#include "game/controller/combat/Controls.h"
#include "game/controller/combat/action/Abstract.h"

namespace game::controller::combat::action {

class TutorialExpectedAction : public Abstract {
    friend class Abstract;
    using Abstract::Abstract;

protected:
    void _process(Callback callback) override {
        if (auto* controls = Controls::current()) {
            controls->setTutorialExpectedAction(data);
            controls->tutorialTrigger("newExpectedAction", nullptr);
        }
        callback();
    }
};

class TutorialStep : public Abstract {
    friend class Abstract;
    using Abstract::Abstract;
};

ORV_REGISTER_COMBAT_ACTION(TutorialExpectedAction, {{"action", FieldKind::Text}});
ORV_REGISTER_COMBAT_ACTION(TutorialStep, {});

}  // namespace game::controller::combat::action
