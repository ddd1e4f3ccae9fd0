#pragma once
// The hand card highlight: the jpg sprite "card.highlight" masked by its grey mask sheet (24 frames
// in 2500 ms, endless, scale 2), faded in and out as a highlight.
#include <memory>

#include "game/view/effect/combat/AbstractHighlight.h"

namespace game::view::effect::combat::card {

class Highlight : public AbstractHighlight {
public:
    static std::shared_ptr<Highlight> create();
    const char* typeName() const override { return "game.view.effect.combat.card.Highlight"; }

protected:
    std::shared_ptr<Sprite> getEffect() override;
};

}  // namespace game::view::effect::combat::card
