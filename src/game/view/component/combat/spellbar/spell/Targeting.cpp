/*
 * Turns a drag from a spell slot into a cast. The start enlarges the ring, selects the slot and
 * moves the ring out to the side's view group; a move recentres it and redirects the line; the end
 * first undoes this through the cancel path, then looks up the target and asks the controller to
 * cast. The spell and bar are held weakly and fetched when needed, so either may have gone. A ring
 * made without a bar gets no touch handling and is moved by its creator.
 */
#include "game/view/component/combat/spellbar/spell/Targeting.h"

#include <utility>

#include "core/helper/transformHelper.h"
#include "game/view/component/combat/Character.h"
#include "game/view/component/combat/battlefield/Abstract.h"
#include "game/view/component/combat/spellbar/Abstract.h"
#include "game/view/component/combat/spellbar/Spell.h"
#include "game/view/component/combat/spellbar/spell/Arrow.h"
#include "game/view/effect/EffectPreset.h"
#include "game/view/effect/Registry.h"
#include "game/view/element/combat/Controller.h"
#include "platform/display/Shapes.h"
#include "platform/runtime/Runtime.h"

namespace game::view::component::combat::spellbar::spell {

namespace {
// May be null; the callers here test it before use.
element::combat::Controller* controller() { return element::combat::Controller::current(); }
constexpr double TOUCH_SIZE = 100;
}  // namespace

std::shared_ptr<Targeting> Targeting::create(const std::shared_ptr<Spell>& spell, const std::shared_ptr<Abstract>& spellbar) {
    auto t = platform::makeDisplayObject<Targeting>();
    t->spell_ = spell;
    t->spellbar_ = spellbar;
    // The surface that takes the touch starting an aim, also where the effect has no art.
    auto surface = platform::Rect::create(TOUCH_SIZE, TOUCH_SIZE);
    surface->alpha = REST_ALPHA;
    t->insert(surface);
    t->effect = effect::buildEffect("combat.Targeting");
    if (t->effect) {
        t->effect->x = TOUCH_SIZE / 2;
        t->effect->y = TOUCH_SIZE / 2;
        t->insert(t->effect);
        if (auto preset = std::dynamic_pointer_cast<effect::Preset>(t->effect)) preset->run();
    }
    t->alpha = REST_ALPHA;
    t->xScale = t->yScale = REST_SCALE;
    if (spellbar) {
        t->touchHandler_ = std::make_shared<core::TouchHandler>(t);
        t->dragHandler_ = std::make_unique<core::DragHandler>(*t->touchHandler_);
    }
    return t;
}

bool Targeting::canDrag(const core::TouchEvent&) {
    auto s = spell();
    auto* c = controller();
    // Both the controller and the slot must agree, and a second drag cannot start while one is
    // running.
    return !aiming_ && s && c && c->canCastSpell(s->getIndex()) && s->CanBeCasted();
}

void Targeting::centreOn(double px, double py) {
    // The ring's position is its top left corner: for a point at x = 300 it is 250 at scale 1 and
    // 260 at scale 0.8.
    x = px - TOUCH_SIZE * xScale / 2;
    y = py - TOUCH_SIZE * yScale / 2;
    invalidateContent();
}

void Targeting::onDragStart(const core::TouchEvent&, core::Dragged&) {
    auto s = spell();
    auto bar = spellbar();
    if (!s || !bar) return;
    aiming_ = true;
    if (s->image) s->image->canShowTooltip = false;
    // A fade from an earlier drop may still be running and would shrink and hide the ring under
    // the finger.
    platform::runtime().transitions().cancelTarget(this);
    alpha = 1;
    xScale = yScale = 1;
    bar->selectSpell(s->getIndex());
    auto side = bar->side();
    if (side) side->highlightSpellTargets(s->getTargetType(), s->getTargets(), true);
    addArrow();
    if (auto group = side ? side->viewGroup() : nullptr)
        core::helper::transformHelper::reparentKeepScreenPosition(shared_from_this(), group);
}

void Targeting::onDragging(const core::TouchEvent& event, core::Dragged&) {
    if (!aiming_) return;
    auto p = parent();
    // The ring needs the point in its current parent's coordinates, and that parent may have
    // changed at the drag start; the line takes the screen point itself.
    const auto local = p ? p->contentToLocal(event.x, event.y) : platform::Point{event.x, event.y};
    centreOn(local.x, local.y);
    if (arrow) arrow->update(event.x, event.y);
}

void Targeting::onCancelDrag(const core::TouchEvent&, core::Dragged& dragged) {
    aiming_ = false;
    auto s = spell();
    auto bar = spellbar();
    if (s && s->image) s->image->canShowTooltip = true;
    hide();
    if (bar) {
        bar->selectSpell(0);
        bar->enable();
        if (auto side = bar->side(); side && s) side->highlightSpellTargets(s->getTargetType(), s->getTargets(), false);
    }
    // Back into the slot where the drag began.
    if (s && !s->isRemoved()) {
        if (parent() != s) s->insert(shared_from_this());
        x = dragged.xStart;
        y = dragged.yStart;
        invalidateContent();
    }
}

std::optional<Targeting::Target> Targeting::findTarget(double px, double py) const {
    auto s = spell();
    auto bar = spellbar();
    auto own = bar ? bar->side() : nullptr;
    auto enemy = own ? own->getEnemy() : nullptr;
    auto* c = controller();
    if (!s || !own) return std::nullopt;
    // Groups 1 and 2 mean the own side and the enemy here; the controller turns them into player
    // numbers, and without one the group itself is returned.
    auto nr = [c](int group) { return c ? c->characterNr(group) : group; };
    if (s->getTargetType() == "single") {
        if (auto slot = own->getIndexOfSlotAt(px, py)) return Target{nr(1), *slot};
        if (enemy)
            if (auto slot = enemy->getIndexOfSlotAt(px, py)) return Target{nr(2), *slot};
        return std::nullopt;
    }
    if (s->getTargetType() == "area") {
        // The own half is tested first; the field is false because an area spell names no slot.
        for (const auto& [side, group] : {std::pair{own, 1}, std::pair{enemy, 2}}) {
            auto area = side ? std::dynamic_pointer_cast<battlefield::Abstract>(side->battlefieldArea()) : nullptr;
            if (!area) continue;
            const auto local = area->contentToLocal(px, py);
            if (area->isPointOnBattlefield(local.x, local.y)) return Target{nr(group), false};
        }
    }
    return std::nullopt;
}

void Targeting::onDragEnd(const core::TouchEvent& event, core::Dragged& dragged) {
    // Resetting first means that a drop on nothing or a refused target leaves no aim behind. The
    // target search uses the event's screen point, so the ring's return does not affect it.
    onCancelDrag(event, dragged);
    auto s = spell();
    auto* c = controller();
    if (!s || !c) return;
    auto target = findTarget(event.x, event.y);
    if (!target) return;
    if (c->isTutorialActive()) {
        // The tutorial's rule takes an optional slot: a field of 12 is passed as 12, an area's
        // false as no value.
        const std::optional<int> field = target->field.is_number_integer() ? std::optional<int>(target->field.get<int>()) : std::nullopt;
        if (!c->isSpellTargetAllowed(field, target->characterNr)) return;
    }
    c->castSpell(s->getIndex(), target->characterNr, target->field);
}

void Targeting::hide(std::function<void()> onComplete) {
    if (arrow) {
        // The line fades and removes itself, so the reference is dropped at once and the next aim
        // can make its own.
        arrow->hide();
        arrow.reset();
    }
    platform::TransitionParams p;
    p.properties = {{"alpha", REST_ALPHA}, {"xScale", REST_SCALE}, {"yScale", REST_SCALE}};
    p.time = HIDE_MS;
    if (auto bar = spellbar()) p.tag = bar->getTransitionTag();
    p.onComplete = [onComplete] {
        if (onComplete) onComplete();
    };
    platform::runtime().transitions().to(shared_from_this(), std::move(p));
}

void Targeting::addArrow() {
    auto s = spell();
    auto bar = spellbar();
    auto side = bar ? bar->side() : nullptr;
    auto layer = side ? side->animationLayer() : nullptr;
    if (!s || !layer) return;
    if (arrow) arrow->removeSelf();
    arrow = Arrow::create();
    const double iconSize = s->image ? element::spell::Icon::SIZE : TOUCH_SIZE;
    const auto centre = s->localToContent(iconSize / 2, iconSize / 2);
    const auto local = layer->contentToLocal(centre.x, centre.y);
    arrow->x = local.x;
    arrow->y = local.y;
    layer->insert(arrow);
}

void Targeting::onRemove() {
    // The line sits in the animation layer, not under the ring, so it has to be removed
    // separately.
    if (arrow && !arrow->isRemoved()) arrow->removeSelf();
    arrow.reset();
    // The drag handler was built on a reference to the touch handler, so it goes first.
    dragHandler_.reset();
    touchHandler_.reset();
    Group::onRemove();
}

}  // namespace game::view::component::combat::spellbar::spell
