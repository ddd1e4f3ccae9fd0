#pragma once
// The opponent's spell bar, smaller, its tooltips below the icons. A cast first flies a targeting
// ring from the spell to the target (1000 ms) with the particle line growing behind it, then marks
// the spell cast and calls back after the ring's 200 ms fade.
#include "game/view/component/combat/spellbar/Abstract.h"

namespace game::view::component::combat::spellbar {

class Enemy : public Abstract {
public:
    static constexpr double CAST_MS = 1000, RING_HIDE_MS = 200;
    static std::shared_ptr<Enemy> create(const std::weak_ptr<Character>& side, const std::shared_ptr<model::combat::character::Abstract>& model);
    void animateCast(int spellIndex, double targetX, double targetY, controller::combat::screen::Done callback) override;
    const char* typeName() const override { return "game.view.component.combat.spellbar.Enemy"; }

protected:
    Position getSpellPosition(int spellIndex) const override;
};

}  // namespace game::view::component::combat::spellbar
