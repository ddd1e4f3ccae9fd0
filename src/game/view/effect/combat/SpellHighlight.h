#pragma once
// The highlight pulse behind a spell icon ("combat.spellHighlight", 13 frames in 1000 ms, endless, scale 1.02).
#include <memory>

#include "game/view/effect/combat/AbstractHighlight.h"

namespace game::view::effect::combat {

class SpellHighlight : public AbstractHighlight {
public:
    static std::shared_ptr<SpellHighlight> create();
    const char* typeName() const override { return "game.view.effect.combat.SpellHighlight"; }

protected:
    std::shared_ptr<Sprite> getEffect() override;
};

}  // namespace game::view::effect::combat
