#pragma once
// The player's spell bar: each spell slot holds a targeting ring to aim the spell; its tooltips open
// above the icons.
#include "game/view/component/combat/spellbar/Abstract.h"

namespace game::view::component::combat::spellbar {

class Self : public Abstract {
public:
    static std::shared_ptr<Self> create(const std::weak_ptr<Character>& side, const std::shared_ptr<model::combat::character::Abstract>& model);
    // The cast goes on at once: the ring was the player's own aim.
    void animateCast(int spellIndex, double targetX, double targetY, controller::combat::screen::Done callback) override;
    const char* typeName() const override { return "game.view.component.combat.spellbar.Self"; }

protected:
    Position getSpellPosition(int spellIndex) const override;
};

}  // namespace game::view::component::combat::spellbar
