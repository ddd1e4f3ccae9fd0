/*
 * Shows a battle set's row of battle buttons and lets the selected one pulse. Selecting a battle
 * recomputes the button states and then updates a pulse state per button, which the running tweens
 * read when they end. A pulse is therefore never cut off by a new selection: it returns to its
 * resting place first. Removal cancels the tweens through a tag generated for this instance.
 */
#include "game/view/overlay/campaign/mission/BattleSelection.h"

#include "core/helper.h"
#include "core/helper/tutorialHelper.h"
#include "game/view/component/campaign/Tween.h"
#include "platform/runtime/Runtime.h"

namespace game::view::overlay::campaign::mission {

using component::campaign::tweenTo;

// The selection is applied only after the object is owned by a shared pointer and has its tag,
// because the pulse uses both. Buttons are created even for numbers without a battle, with a null
// model; without a set there are no buttons.
std::shared_ptr<BattleSelection> BattleSelection::create(BattleSelectionOptions options) {
    auto selection = std::make_shared<BattleSelection>();
    selection->options = std::move(options);
    selection->transitionTag = core::helper::generateId();
    if (auto set = selection->options.battleSetModel) {
        for (int n = 1; n <= BUTTONS; ++n) {
            auto battle = set->battles.getByIndex(n);
            auto button = battleSelection::BattleButton::create(
                {.battleModel = battle ? *battle : nullptr, .battleId = n, .selectedCallback = selection->options.selectedCallback,
                 .battleState = selection->stateOf(n)});
            button->x = SPACING * (n - 1);
            selection->insert(button);
            selection->buttons[n - 1] = button;
        }
    }
    selection->setSelectedBattle(selection->options.selectedBattleId);
    return selection;
}

// Selection takes precedence over the lock. With 2 battles finished, buttons 1 to 3 are unlocked
// and 4 is locked, as the battle after the last finished one is open.
std::string BattleSelection::stateOf(int n) const {
    if (n == selectedBattleId) return "selected";
    const double finished = options.battleSetModel ? options.battleSetModel->finishedBattle.get() : 0;
    return n - 1 <= finished ? "unlocked" : "locked";
}

std::shared_ptr<battleSelection::BattleButton> BattleSelection::getButton(int n) const {
    return n >= 1 && n <= BUTTONS ? buttons[n - 1] : nullptr;
}

void BattleSelection::setSelectedBattle(int battleId) {
    selectedBattleId = battleId;
    for (int n = 1; n <= BUTTONS; ++n)
        if (buttons[n - 1]) buttons[n - 1]->setState(stateOf(n));
    startSelectedAnimation(battleId);
}

void BattleSelection::startSelectedAnimation(int battleId) {
    // Read before the loop overwrites it. A button reselected while finishing still has a tween
    // running, which goes on by itself; starting another would put two on the same button.
    const bool wasIdle = getPulse(battleId) == Pulse::Idle;
    for (int n = 1; n <= BUTTONS; ++n)
        if (pulses[n - 1] != Pulse::Idle || n == battleId) pulses[n - 1] = n == battleId ? Pulse::Pulsing : Pulse::Finishing;
    if (battleId >= 1 && battleId <= BUTTONS && buttons[battleId - 1] && wasIdle) cycle(battleId);
}

// One pulse: the button grows while moving up and left, then returns to scale 1 and its place in
// the row. The state is checked only after the return, so a deselected button comes to rest in its
// normal position before turning idle.
void BattleSelection::cycle(int n) {
    auto button = buttons[n - 1];
    const double x0 = SPACING * (n - 1), y0 = 0;
    std::weak_ptr<BattleSelection> weak = std::static_pointer_cast<BattleSelection>(shared_from_this());
    tweenTo(button, {{"xScale", PULSE_SCALE}, {"yScale", PULSE_SCALE}, {"x", x0 - PULSE_SHIFT}, {"y", y0 - PULSE_SHIFT}}, PULSE_TIME,
            [weak, button, n, x0, y0] {
                auto self = weak.lock();
                if (!self || self->isRemoved()) return;
                tweenTo(button, {{"xScale", 1}, {"yScale", 1}, {"x", x0}, {"y", y0}}, PULSE_TIME, [weak, n] {
                    auto self = weak.lock();
                    if (!self || self->isRemoved()) return;
                    if (self->pulses[n - 1] == Pulse::Pulsing) self->cycle(n);
                    else self->pulses[n - 1] = Pulse::Idle;
                }, self->transitionTag);
            },
            transitionTag);
}

void BattleSelection::onRemove() {
    // No pulse is left in the state that would start another cycle, and the tag limits the
    // cancelling to this row's tweens. The runtime may already be gone at this point, hence the
    // check.
    for (auto& p : pulses) p = Pulse::Finishing;
    if (platform::Runtime::exists()) platform::Runtime::current().transitions().cancelTag(transitionTag);
    platform::Group::onRemove();
}

}  // namespace game::view::overlay::campaign::mission
