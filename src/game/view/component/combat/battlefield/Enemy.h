/*
 * Builds the upper row by handing fixed offsets to the shared row code, which does the rest.
 */
#pragma once
// The opponent's battlefield row (fields at y = screen centre y - 256).
#include <memory>

#include "game/view/component/combat/battlefield/Abstract.h"

namespace game::view::component::combat::battlefield {

class Enemy : public Abstract {
public:
    static constexpr FieldPositionSettings SETTINGS{52, -256, 164};
    // The row is filled by build after construction, so callers get a finished object and never
    // call build themselves.
    static std::shared_ptr<Enemy> create(const std::shared_ptr<model::combat::character::Abstract>& combatant) {
        auto area = platform::makeDisplayObject<Enemy>();
        area->build(combatant, SETTINGS);
        return area;
    }
    const char* typeName() const override { return "game.view.component.combat.battlefield.Enemy"; }
};

}  // namespace game::view::component::combat::battlefield
