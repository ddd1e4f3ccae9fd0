/*
 * Builds the opponent's bar as group 2 and plays a cast that nobody drags. The animation puts a
 * ring and a particle line in the side's animation layer, then runs two tagged transitions of
 * equal time and easing, so the line's end keeps pace with the ring. When the line's transition
 * completes, the model is marked cast, the selection is cleared and the ring fades before the
 * caller goes on.
 */
#include "game/view/component/combat/spellbar/Enemy.h"

#include <utility>

#include "game/view/component/combat/Character.h"
#include "game/view/component/combat/spellbar/spell/Arrow.h"
#include "game/view/component/combat/spellbar/spell/Targeting.h"
#include "platform/runtime/Runtime.h"

namespace game::view::component::combat::spellbar {

std::shared_ptr<Enemy> Enemy::create(const std::weak_ptr<Character>& side, const std::shared_ptr<model::combat::character::Abstract>& model) {
    auto bar = platform::makeDisplayObject<Enemy>();
    bar->slotScale = 0.83;
    bar->shouldHighlightSpells = false;
    // The order is slot 3, 2, 1, so slot 1 appears first here, after 300 ms, and slot 3 last.
    bar->spellAnimationDelays = {900, 600, 300};
    bar->build(side, model, 2, "bottom");
    return bar;
}

Abstract::Position Enemy::getSpellPosition(int spellIndex) const {
    static const Position places[] = {{-4, 2}, {103, -17}, {210, 0}};
    if (spellIndex < 1 || spellIndex > SLOTS) return Abstract::getSpellPosition(spellIndex);
    return places[spellIndex - 1];
}

void Enemy::animateCast(int spellIndex, double targetX, double targetY, controller::combat::screen::Done callback) {
    auto slot = getSpell(spellIndex);
    auto side = this->side();
    auto layer = side ? side->animationLayer() : nullptr;
    // With nothing to animate the cast still completes: a slot's model is marked and the callback
    // runs at once.
    if (!slot || !layer) {
        if (slot)
            if (auto m = slot->getModel()) m->casted.set(true);
        if (callback) callback();
        return;
    }
    selectSpell(spellIndex);
    // A ring of the slot at its place, with a line from the centre of the icon to the target.
    auto ring = spell::Targeting::create(slot, nullptr);
    ring->alpha = 1;
    ring->xScale = ring->yScale = spell::Targeting::REST_SCALE;
    const auto start = slot->localToContent(Spell::TARGETING_X, Spell::TARGETING_Y);
    const auto ringStart = layer->contentToLocal(start.x, start.y);
    ring->x = ringStart.x;
    ring->y = ringStart.y;
    auto arrow = spell::Arrow::create();
    const double icon = element::spell::Icon::SIZE;
    const auto centre = slot->localToContent(icon / 2, icon / 2);
    const auto arrowAt = layer->contentToLocal(centre.x, centre.y);
    arrow->x = arrowAt.x;
    arrow->y = arrowAt.y;
    layer->insert(arrow);
    // The arrow must already be in the layer, since the update measures from its place on screen.
    // A distance of 650 gives a stretch of 3, which is saved, collapsed to 0.01 and grown back.
    arrow->update(targetX, targetY);
    const double stretch = arrow->emitter->xScale;
    arrow->emitter->xScale = 0.01;
    layer->insert(ring);
    ring->arrow = arrow;

    const auto end = layer->contentToLocal(targetX, targetY);
    auto& transitions = platform::runtime().transitions();
    platform::TransitionParams r;
    // Half of the 100-unit ring at scale 0.8 is 40, so a target at (500, 300) in the layer puts
    // the ring's corner at (460, 260) and its centre on the target.
    r.properties = {{"x", end.x - spell::Targeting::REST_SCALE * 50}, {"y", end.y - spell::Targeting::REST_SCALE * 50}};
    r.time = CAST_MS;
    r.transition = "outCirc";
    r.tag = transitionTag;
    transitions.to(ring, std::move(r));

    platform::TransitionParams a;
    a.properties = {{"xScale", stretch}};
    a.time = CAST_MS;
    a.transition = "outCirc";
    a.tag = transitionTag;
    std::weak_ptr<Enemy> weak = std::static_pointer_cast<Enemy>(shared_from_this());
    std::weak_ptr<Spell> weakSlot = slot;
    // The bar and slot are held weakly so that a running transition does not keep them alive; the
    // ring is held until its fade ends.
    a.onComplete = [weak, weakSlot, ring, callback] {
        auto s = weak.lock();
        if (!s || s->isRemoved()) return;
        if (auto sl = weakSlot.lock())
            if (auto m = sl->getModel()) m->casted.set(true);
        s->selectSpell(0);
        s->enable();
        ring->hide([ring, callback] {
            if (!ring->isRemoved()) ring->removeSelf();
            if (callback) callback();
        });
    };
    transitions.to(arrow->emitter, std::move(a));
}

}  // namespace game::view::component::combat::spellbar
