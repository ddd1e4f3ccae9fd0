/*
 * Connects the combat screen's elements to whichever combat is running. The adapter stores no
 * combat: each call looks it up again, so one shared adapter serves successive combats and falls
 * back to a default when none runs. Turn, card and spell calls go to the combat controller, the
 * target rules to the application's host interface, and side numbers come from the combat model.
 */
#include "game/view/element/combat/Controller.h"

#include "core/Application.h"
#include "game/controller/Combat.h"
#include "game/controller/combat/Host.h"
#include "game/model/Combat.h"
#include "game/model/Number.h"

namespace game::view::element::combat {

namespace {
// Null when no controls are current or when they are not a game Combat, so each caller checks the
// result.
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
        // Without a combat the icons count as active, whereas the other yes-or-no questions to the
        // combat answer false.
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
        // An application that is not a combat host sets no limits, so the field is allowed. A
        // missing hand slot is passed on as 0, and no character number is given.
        return !host || host->isFieldAllowedTarget(field, std::nullopt, handSlot.value_or(0));
    }
    bool canDragCards() const override {
        auto* c = runningCombat();
        return c && c->canDragCards();
    }
    bool isOwnTurn() const override {
        auto* c = runningCombat();
        return c && c->isOwnTurn();
    }
    bool canPlayCard(int handSlot) const override {
        auto* c = runningCombat();
        // The turn is checked first, so canPlayCard is not asked outside the player's own turn.
        return c && c->isOwnTurn() && c->canPlayCard(handSlot);
    }
    bool playCard(int handSlot, int field) override {
        auto* c = runningCombat();
        return c && c->playCard(handSlot, field);
    }
    bool canCastSpell(int spellIndex) const override {
        auto* c = runningCombat();
        return c && c->canCastSpell(spellIndex);
    }
    bool canCharacterCastSpell(int group, int spellIndex) const override {
        auto* c = runningCombat();
        return c && c->canCharacterCastSpell(group, spellIndex);
    }
    bool castSpell(int spellIndex, int targetCharacterNr, const nlohmann::json& targetField) override {
        auto* c = runningCombat();
        return c && c->castSpell(spellIndex, targetCharacterNr, targetField);
    }
    int characterNr(int group) const override {
        const auto& combat = game::model::Combat::instance();
        // Group 1 reads the viewer's number; any other value reads the enemy's. If the stored
        // number cannot be turned into an index, the group itself is returned.
        const auto& nr = group == 1 ? combat.viewerGroup : combat.enemyGroup;
        const auto value = game::model::toIndex(nlohmann::json(nr));
        return value.value_or(group);
    }
    bool isSpellTargetAllowed(std::optional<int> field, int characterNr) override {
        auto* host = dynamic_cast<game::controller::combat::Host*>(core::gameApplication().get());
        if (!host) return true;
        // No slot is numbered -1: an area target passes only while nothing is expected.
        return host->isFieldAllowedTarget(field.value_or(-1), characterNr, 0);
    }
};
}  // namespace

// A controller set with setCurrent wins even during a running combat. Otherwise the result is null
// while no combat runs, so callers must check it; the adapter itself is static and a pointer to it
// stays valid afterwards.
Controller* Controller::current() {
    if (current_) return current_;
    static RunningCombat running;
    return runningCombat() ? &running : nullptr;
}

}  // namespace game::view::element::combat
