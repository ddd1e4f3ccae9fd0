#include "game/view/element/combat/Controller.h"

#include "core/Application.h"
#include "game/controller/Combat.h"
#include "game/controller/combat/Host.h"

namespace game::view::element::combat {

namespace {
game::controller::Combat* runningCombat() {
    return dynamic_cast<game::controller::Combat*>(game::controller::combat::Controls::current());
}

// Forwards to the running combat controller and the game application's tutorial rule.
class RunningCombat : public Controller {
public:
    bool isTutorialActive() const override {
        auto* c = runningCombat();
        return c && c->isTutorialActive();
    }
    bool areAbilityIconsAlwaysActive() const override {
        auto* c = runningCombat();
        return !c || c->areAbilityIconsAlwaysActive();
    }
    void endTurn() override {
        if (auto* c = runningCombat()) c->endTurn();
    }
    void emote(int id) override {
        if (auto* c = runningCombat()) c->emote(id);
    }
    bool isFieldAllowedTarget(int field, std::optional<int> handSlot) override {
        auto* host = dynamic_cast<game::controller::combat::Host*>(core::gameApplication().get());
        return !host || host->isFieldAllowedTarget(field, std::nullopt, handSlot.value_or(0));
    }
};
}  // namespace

Controller* Controller::current() {
    if (current_) return current_;
    static RunningCombat running;
    return runningCombat() ? &running : nullptr;
}

}  // namespace game::view::element::combat
