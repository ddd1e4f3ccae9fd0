#pragma once
// The own battlefield row (fields at y = screen centre y - 40); it lights the empty fields a
// dragged hand card may go to.
#include <memory>
#include <optional>

#include "game/view/component/combat/battlefield/Abstract.h"

namespace game::view::component::combat::battlefield {

class Self : public Abstract {
public:
    static constexpr FieldPositionSettings SETTINGS{52, -40, 164};
    static std::shared_ptr<Self> create(const std::shared_ptr<model::combat::character::Abstract>& combatant);

    // On: the empty, unblocked fields the tutorial (if any) allows for the hand slot; off: the same
    // rule without a hand slot.
    void highlightEmptyFields(bool state, std::optional<int> cardPosition);
    const char* typeName() const override { return "game.view.component.combat.battlefield.Self"; }
};

}  // namespace game::view::component::combat::battlefield
