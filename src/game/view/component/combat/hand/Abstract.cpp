/*
 * Keeps a hand's card views by slot and animates the deal along configured flight paths. The deal
 * starts a staggered timer for each filled slot; each timer reveals its card and sends it through
 * the step runner, with a shadow on a path of its own. Timers and transitions carry separate tags
 * made for this hand, so cancelling leaves other animations alone. The slot map may refer to views
 * that live in another layer, so dropping a card or the hand removes those views explicitly.
 */
#include "game/view/component/combat/hand/Abstract.h"

#include <utility>

#include "core/AssetLoader.h"
#include "core/TaggedTimer.h"
#include "core/helper.h"
#include "platform/display/Image.h"
#include "game/view/element/card/Abstract.h"
#include "platform/runtime/Runtime.h"

namespace game::view::component::combat::hand {

namespace screen = controller::combat::screen;

// The hand starts transparent; animateFillHand makes it visible.
Abstract::Abstract() : timerTag_(core::helper::generateId()), transitionTag_(core::helper::generateId()) { alpha = 0; }

platform::DisplayObjectPtr Abstract::getCard(int slot) const {
    auto it = cards.find(slot);
    return it == cards.end() ? nullptr : it->second;
}

// Only poses and records the view. It neither inserts it into a group nor removes a view already
// recorded for the slot.
void Abstract::placeCard(int slot, const platform::DisplayObjectPtr& view) {
    const Place p = slotPlace(slot);
    view->x = p.x;
    view->y = p.y;
    view->rotation = p.rotation;
    cards[slot] = view;
}

void Abstract::dropCard(int slot) {
    auto it = cards.find(slot);
    if (it == cards.end()) return;
    // This copy keeps the view alive past the erase, and the slot already reads as empty while the
    // view is being removed.
    auto view = it->second;
    cards.erase(it);
    // Wherever it is (a dragged or played card lives in the dragging layer).
    if (view && !view->isRemoved()) view->removeSelf();
}

void Abstract::animateFillHand(std::function<void()> callback, bool shouldSkipAnimation) {
    alpha = 1;
    invalidateContent();
    if (shouldSkipAnimation) return;
    bool dealt = false;
    std::weak_ptr<Abstract> weak = std::static_pointer_cast<Abstract>(shared_from_this());
    for (int slot = 1; slot <= SLOTS; ++slot) {
        auto card = getCard(slot);
        if (!card) continue;
        dealt = true;
        // Hidden until its turn, or the card would be seen resting in its slot before its flight.
        card->isVisible = false;
        std::weak_ptr<platform::DisplayObject> weakCard = card;
        core::timer().performWithDelay(
            (slot - 1) * DEAL_DELAY_MS,
            [weak, weakCard, slot, callback](const platform::TimerEvent&) {
                auto s = weak.lock();
                auto c = weakCard.lock();
                if (!s || s->isRemoved() || !c || c->isRemoved()) return;
                c->isVisible = true;
                s->animateFillCardPosition(slot + s->cardCountOffset, c, callback);
            },
            1, timerTag_);
    }
    // Nothing to deal: the opening must not wait for a landing that never comes.
    if (!dealt && callback) callback();
}

// Runs one timed step per call and continues from its completion. With times 0, 300, 0 and 200,
// the first step is applied at once, the second animates, then the third is applied at once before
// the fourth animates; onEnd follows. An empty or all-zero list calls onEnd before returning.
void Abstract::runSteps(const platform::DisplayObjectPtr& object, const std::vector<card::CombatCardFlightPaths::Step>& steps,
                        std::size_t from, std::function<void()> onEnd) {
    // Steps of 0 ms place the object at once.
    while (from < steps.size() && steps[from].time <= 0) {
        const auto& s = steps[from++];
        object->x = s.x;
        object->y = s.y;
        object->xScale = s.xScale;
        object->yScale = s.yScale;
        object->invalidateContent();
    }
    if (from >= steps.size()) {
        if (onEnd) onEnd();
        return;
    }
    const auto& s = steps[from];
    platform::TransitionParams p;
    p.properties = {{"x", s.x}, {"y", s.y}, {"xScale", s.xScale}, {"yScale", s.yScale}};
    p.time = s.time;
    p.transition = s.easing;
    p.tag = transitionTag_;
    std::weak_ptr<Abstract> weak = std::static_pointer_cast<Abstract>(shared_from_this());
    std::weak_ptr<platform::DisplayObject> weakObject = object;
    // The steps are captured by value, so the sequence does not depend on the caller's vector. If
    // the hand or the object is removed, it stops without onEnd.
    p.onComplete = [weak, weakObject, steps, from, onEnd] {
        auto s = weak.lock();
        auto o = weakObject.lock();
        if (!s || s->isRemoved() || !o || o->isRemoved()) return;
        s->runSteps(o, steps, from + 1, onEnd);
    };
    platform::runtime().transitions().to(object, std::move(p));
}

void Abstract::animateFillCardPosition(int cardIndex, const platform::DisplayObjectPtr& cardObject, std::function<void()> callback) {
    auto it = paths_.flightConfigs.find(cardIndex);
    if (!cardObject || it == paths_.flightConfigs.end()) {
        if (callback) callback();
        return;
    }
    const auto& config = it->second;
    // Stored before runSteps, which may finish inside the call. The hand has one such place: a
    // card taking off before an earlier one lands replaces the callback, and the next landing
    // consumes it.
    pendingCallback_ = std::move(callback);
    std::weak_ptr<Abstract> weak = std::static_pointer_cast<Abstract>(shared_from_this());
    runSteps(cardObject, config.cardPath, 0, [weak] {
        auto s = weak.lock();
        if (!s) return;
        // Moved out and cleared before the call, so a callback that starts another flight can
        // store a new one.
        auto pending = std::move(s->pendingCallback_);
        s->pendingCallback_ = nullptr;
        if (pending) pending();
    });
    // The shadow flies below the card and goes when its steps end.
    auto shadow = core::AssetLoader::instance().newImageRect("game/assets/img/ui/card/compact/shadow.png", SHADOW_WIDTH, SHADOW_HEIGHT);
    // Steps carry no rotation, so the card's tilt is copied once for the whole flight.
    shadow->rotation = cardObject->rotation;
    insert(shadow);
    cardObject->toFront();
    std::weak_ptr<platform::DisplayObject> weakShadow = shadow;
    runSteps(shadow, config.shadowPath, 0, [weakShadow] {
        if (auto sh = weakShadow.lock(); sh && !sh->isRemoved()) sh->removeSelf();
    });
    if (config.canFlip)
        if (auto card = std::dynamic_pointer_cast<element::card::Abstract>(cardObject)) {
            // The back must show first, so that the flip ends the flight face up.
            card->showBack();
            card->flip(config.flipTime, "fromBottom");
        }
}

void Abstract::cancelAnimations() {
    if (!platform::Runtime::exists()) return;
    core::timer().cancel(timerTag_);
    platform::runtime().transitions().cancelTag(transitionTag_);
}

screen::Point Abstract::getCardTargetCoords(int handSlot, bool enemyCaster) const {
    auto card = getCard(handSlot);
    if (!card) return {};
    // localToContent applies the scale itself, so the content size is first turned back into local
    // units: 80 wide at scale 0.5 gives 160. The lower bound prevents a division by zero.
    const double w = card->contentWidth() / std::max(card->xScale, 1e-6), h = card->contentHeight() / std::max(card->yScale, 1e-6);
    // An enemy caster aims at a point 20% in from the left and top, x = 32 of 160, instead of the
    // middle at 80.
    const auto c = enemyCaster ? card->localToContent(w * 0.2, h * 0.2) : card->localToContent(w / 2, h / 2);
    return {c.x, c.y};
}

void Abstract::onRemove() {
    cancelAnimations();
    pendingCallback_ = nullptr;
    unsubscribeModel();
    // The loop walks a copy with the map already empty, so removals that reach back into the hand
    // cannot disturb the iteration.
    auto views = cards;
    cards.clear();
    for (auto& [slot, view] : views)
        if (view && !view->isRemoved()) view->removeSelf();
    Group::onRemove();
}

}  // namespace game::view::component::combat::hand
