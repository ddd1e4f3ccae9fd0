/*
 * Lights or dims the free fields of the own row one by one, asking the combat controller for
 * permission while a tutorial runs.
 */
#include "game/view/component/combat/battlefield/Self.h"

#include "game/view/element/combat/Controller.h"

namespace game::view::component::combat::battlefield {

std::shared_ptr<Self> Self::create(const std::shared_ptr<model::combat::character::Abstract>& combatant) {
    auto area = platform::makeDisplayObject<Self>();
    area->build(combatant, SETTINGS);
    return area;
}

void Self::highlightEmptyFields(bool state, std::optional<int> cardPosition) {
    auto* controller = element::combat::Controller::current();
    const bool tutorial = controller && controller->isTutorialActive();
    for (int i = 1; i <= FIELDS; ++i) {
        auto f = field(i);
        if (!f || f->card || f->isBlocked()) continue;
        // The controller pointer may be null here, but tutorial is true only with a controller, so
        // the short circuit guards the call.
        if (!tutorial || controller->isFieldAllowedTarget(i, cardPosition)) f->highlightCardTarget(state);
    }
}

}  // namespace game::view::component::combat::battlefield
