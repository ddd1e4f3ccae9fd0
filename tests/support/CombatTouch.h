#pragma once
// Touches on the combat screen as a finger makes them, on the manual clock.
#include <algorithm>
#include <cmath>
#include <functional>

#include "game/view/component/combat/Battlefield.h"
#include "game/view/component/combat/Character.h"
#include "game/view/component/combat/hand/Abstract.h"
#include "game/view/component/combat/spellbar/Abstract.h"
#include "game/view/component/combat/spellbar/spell/Targeting.h"
#include "game/view/element/card/Compact.h"
#include "platform/engine/Engine.h"

namespace testsupport {

// A tap: the touch begins and ends 20 ms later at the same point.
inline void tapAt(platform::Engine& engine, double x, double y) {
    auto& input = engine.display().input();
    input.injectTouch("began", x, y);
    engine.runtime().advance(20);
    input.injectTouch("ended", x, y);
    engine.runtime().advance(20);
}

// A hold of 400 ms at the point (long enough for the card details).
inline void holdAt(platform::Engine& engine, double x, double y) {
    auto& input = engine.display().input();
    input.injectTouch("began", x, y);
    for (int i = 0; i < 20; ++i) engine.runtime().advance(20);
    input.injectTouch("ended", x, y);
    engine.runtime().advance(20);
}

// The middle of the object's box on screen.
inline platform::Point centreOf(const platform::DisplayObjectPtr& object) {
    const auto b = object->contentBounds();
    return {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
}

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

// Drags the targeting ring of an own spell slot onto a screen point with moves about 40 points
// and 40 ms apart; `beforeDrop` runs while the finger is still down.
inline void aimSpell(platform::Engine& engine, game::view::component::combat::Character& side, int spellIndex, double toX,
                     double toY, const std::function<void()>& beforeDrop = {}) {
    auto spells = side.getSpellbarView()->getSpells();
    if (!spells.count(spellIndex)) return;
    auto ring = spells.at(spellIndex)->getTargeting();
    const auto from = ring->localToContent(50, 50);
    auto& input = engine.display().input();
    input.injectTouch("began", from.x, from.y);
    engine.runtime().advance(10);
    const int steps = std::max(2, static_cast<int>(std::hypot(toX - from.x, toY - from.y) / 40));
    for (int i = 1; i <= steps; ++i) {
        input.injectTouch("moved", from.x + (toX - from.x) * i / steps, from.y + (toY - from.y) * i / steps);
        engine.runtime().advance(40);
    }
    if (beforeDrop) beforeDrop();
    input.injectTouch("ended", toX, toY);
    engine.runtime().advance(10);
}

}  // namespace testsupport
