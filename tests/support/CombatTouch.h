#pragma once
// Touches on the combat screen as a finger makes them, on the manual clock.
#include <algorithm>
#include <cmath>

#include "game/view/component/combat/Battlefield.h"
#include "game/view/component/combat/Character.h"
#include "game/view/component/combat/hand/Abstract.h"
#include "game/view/element/card/Compact.h"
#include "platform/engine/Engine.h"

namespace testsupport {

// Drags the hand card of a slot with samples about 20 points apart onto the centre of an own field.
inline void dragHandCard(platform::Engine& engine, game::view::component::combat::Character& side, int slot, int field) {
    auto card = side.getHand()->getCard(slot);
    auto target = side.battlefieldArea()->getField(field);
    if (!card || !target) return;
    // The middle of the card's face: a compact card's content box also holds its shadow and its turn,
    // whose middle can lie on the neighbouring card of the fan.
    auto compact = std::dynamic_pointer_cast<game::view::element::card::Compact>(card);
    const auto c = compact ? card->localToContent(compact->getWidth() / 2, compact->getHeight() / 2)
                           : card->localToContent(card->contentWidth() / (2 * card->xScale), card->contentHeight() / (2 * card->yScale));
    const auto to = target->getGlobalCenterCoords();
    auto& input = engine.display().input();
    input.injectTouch("began", c.x, c.y);
    engine.runtime().advance(10);
    const int steps = std::max(1, static_cast<int>(std::hypot(to.x - c.x, to.y - c.y) / 20));
    for (int i = 1; i <= steps; ++i) {
        input.injectTouch("moved", c.x + (to.x - c.x) * i / steps, c.y + (to.y - c.y) * i / steps);
        engine.runtime().advance(5);
    }
    input.injectTouch("ended", to.x, to.y);
    engine.runtime().advance(10);
}

}  // namespace testsupport
