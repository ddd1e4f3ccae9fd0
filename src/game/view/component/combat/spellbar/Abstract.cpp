/*
 * Builds a side's spell bar, reveals its slots and passes activation and selection on to the
 * spells. build() fills two maps: slots_ holds a view for every slot, spells_ only the slots with
 * a spell, so animation and positions work on the first and enabling or selecting on the second.
 * The slots start invisible, and animateStart shows them at once or through animateSpell's timers.
 * Those timers carry the bar's tag, which lets cancelAnimations stop them on removal.
 */
#include "game/view/component/combat/spellbar/Abstract.h"

#include <utility>

#include "core/TaggedTimer.h"
#include "core/helper.h"
#include "game/view/component/combat/spellbar/spell/Targeting.h"
#include "game/view/effect/Sprite.h"
#include "game/view/element/combat/Controller.h"
#include "platform/runtime/Runtime.h"

namespace game::view::component::combat::spellbar {

namespace screen = controller::combat::screen;

// Each bar generates its own tags, so that cancelling by tag is confined to its own timers and
// transitions.
Abstract::Abstract() : timerTag(core::helper::generateId()), transitionTag(core::helper::generateId()) {}

// Kept apart from the constructor because shared_from_this() works only once a shared pointer owns
// the object.
void Abstract::build(const std::weak_ptr<Character>& side, const std::shared_ptr<model::combat::character::Abstract>& model, int group,
                     const std::string& tooltipLocation) {
    side_ = side;
    model_ = model;
    group_ = group;
    auto self = std::static_pointer_cast<Abstract>(shared_from_this());
    // The slot views by slot number, from 1.
    extendTutorialData({{"spells", [this]() -> core::helper::tutorialHelper::TutorialMember {
                             std::vector<platform::DisplayObjectPtr> views;
                             for (int index = 1; index <= SLOTS; ++index) views.push_back(getSlotView(index));
                             return views;
                         }}});
    const int g = group;
    // Looks the controller up at each call instead of holding it, and answers false while there is
    // none.
    auto canCast = [g](int spellIndex) {
        auto* c = element::combat::Controller::current();
        return c && c->canCharacterCastSpell(g, spellIndex);
    };
    // Slot 2 lies on top.
    for (int index : {1, 3, 2}) {
        auto spellModel = model ? model->getSpell(index) : nullptr;
        platform::DisplayObjectPtr view;
        if (spellModel) {
            auto slot = Spell::create(index, spellModel, canCast, tooltipLocation, manaScale);
            // Only group 1 gets targeting; the spells of other groups are built without it.
            if (group == 1) slot->addTargeting(self);
            spells_[index] = slot;
            view = slot;
        } else {
            // A missing model or spell still gets a placeholder, so the slot takes part in the
            // reveal, but it never enters spells_.
            view = Empty::create();
        }
        const Position p = getSpellPosition(index);
        view->x = p.x;
        view->y = p.y;
        view->xScale = view->yScale = slotScale;
        view->isVisible = false;
        insert(view);
        slots_[index] = view;
    }
}

// Slots 1, 2 and 3 stand at x 0, 120 and 240, before any scaling of the slot itself.
Abstract::Position Abstract::getSpellPosition(int spellIndex) const { return {(spellIndex - 1) * 120.0, 0}; }

std::shared_ptr<Spell> Abstract::getSpell(int spellIndex) const {
    auto it = spells_.find(spellIndex);
    return it == spells_.end() ? nullptr : it->second;
}

platform::DisplayObjectPtr Abstract::getSlotView(int spellIndex) const {
    auto it = slots_.find(spellIndex);
    return it == slots_.end() ? nullptr : it->second;
}

void Abstract::animateStart(bool shouldSkipAnimation) {
    if (shouldSkipAnimation) {
        for (auto& [index, view] : slots_) {
            view->isVisible = true;
            view->invalidateContent();
        }
        return;
    }
    // Slots 3, 2 and 1 after the bar's three delays.
    for (int i = 0; i < 3; ++i) animateSpell(3 - i, spellAnimationDelays[i]);
}

// Works in two stages: after the delay a build-up sprite starts, and SHOW_AFTER_MS later a second
// timer shows the slot, whether or not the sprite exists. The callback belongs to the sprite's
// end, not to the slot's appearance.
void Abstract::animateSpell(int spellIndex, double delay, std::function<void()> callback) {
    std::weak_ptr<Abstract> weak = std::static_pointer_cast<Abstract>(shared_from_this());
    core::timer().performWithDelay(
        delay,
        [weak, spellIndex, callback](const platform::TimerEvent&) {
            auto s = weak.lock();
            // A bar removed during the delay ends the chain here and the callback does not run.
            if (!s || s->isRemoved()) return;
            auto view = s->getSlotView(spellIndex);
            if (!view) {
                if (callback) callback();
                return;
            }
            nlohmann::json sequence = {{"start", 1}, {"count", BUILDUP_FRAMES}, {"time", BUILDUP_MS}, {"loopCount", 1}};
            std::shared_ptr<effect::Sprite> buildup;
            try {
                buildup = effect::Sprite::create("combat.spellBuildup", sequence);
            } catch (const std::exception&) {
                buildup = nullptr;  // no art: the slot still shows
            }
            if (buildup) {
                // Centred on the slot (the sprite turns about its centre).
                const Position p = s->getSpellPosition(spellIndex);
                // The slot is placed by its corner and the sprite by its centre, hence half the
                // scaled size; at slotScale 0.5 that is a quarter of SIZE.
                buildup->x = p.x + Empty::SIZE * s->slotScale / 2;
                buildup->y = p.y + Empty::SIZE * s->slotScale / 2;
                buildup->xScale = buildup->yScale = s->slotScale;
                s->insert(buildup);
                std::weak_ptr<effect::Sprite> weakBuildup = buildup;
                buildup->run(
                    [weakBuildup, callback] {
                        if (auto b = weakBuildup.lock(); b && !b->isRemoved()) b->removeSelf();
                        if (callback) callback();
                    },
                    false);
            }
            std::weak_ptr<platform::DisplayObject> weakView = view;
            core::timer().performWithDelay(
                SHOW_AFTER_MS,
                [weakView](const platform::TimerEvent&) {
                    if (auto v = weakView.lock(); v && !v->isRemoved()) {
                        v->isVisible = true;
                        v->invalidateContent();
                    }
                },
                1, s->timerTag);
            // With no sprite to wait for, the callback runs now, before the slot becomes visible.
            if (!buildup && callback) callback();
        },
        1, timerTag);
}

void Abstract::enable() {
    for (auto& [index, slot] : spells_) slot->activate(shouldHighlightSpells);
}

// Index 0 clears the selection and makes the spells active again without highlight. With index 2,
// spell 2 is active and selected while 1 and 3 are deactivated. An index without a spell
// deactivates them all.
void Abstract::selectSpell(int spellIndex) {
    for (auto& [index, slot] : spells_) {
        if (spellIndex == 0) {
            slot->activate(false);
            slot->unselect();
        } else if (index == spellIndex) {
            slot->activate(false);
            slot->select();
        } else {
            slot->deactivate();
            slot->unselect();
        }
    }
}

screen::Point Abstract::getSpellSourcePosition(int spellIndex) const {
    auto view = getSlotView(spellIndex);
    if (!view) return {};
    const double w = Empty::SIZE, h = Empty::SIZE;
    // The point is halfway across and a quarter of the way down the slot. SIZE is used unscaled
    // because localToContent accounts for the view's own scale.
    const auto p = view->localToContent(w / 2, h / 4);
    return {p.x, p.y};
}

// Nothing is animated here, so the callback runs at once and a caller waiting for it can go on.
void Abstract::animateCast(int, double, double, screen::Done callback) {
    if (callback) callback();
}

void Abstract::cancelAnimations() {
    if (platform::Runtime::exists()) {
        core::timer().cancel(timerTag);
        platform::runtime().transitions().cancelTag(transitionTag);
    }
    // Also drops the spells: afterwards getSpell returns null and enable and selectSpell do
    // nothing, although the views stay in slots_.
    spells_.clear();
}

void Abstract::onRemove() {
    // Timers are stopped before the views are let go, so no pending reveal fires during the
    // teardown.
    cancelAnimations();
    slots_.clear();
    Group::onRemove();
}

}  // namespace game::view::component::combat::spellbar
