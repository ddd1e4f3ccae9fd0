/*
 * Draws the pile from the model's stackSize: a rebuild discards the backs and the count and makes
 * them anew, the count last so that it lies over the backs. The group starts at alpha 0, so
 * rebuilds stay unseen until animateFillStack() raises alpha and moves in the backs that exist at
 * that time. The model is held weakly and must be set before subscribe(), which otherwise draws an
 * empty pile and registers nothing. timerTag_ ties the delayed callback to this pile, so that
 * removal can cancel it.
 */
#include "game/view/component/combat/stack/Abstract.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "core/TaggedTimer.h"
#include "core/helper.h"
#include "core/widget/Number.h"
#include "game/view/element/card/compact/Back.h"
#include "platform/runtime/Runtime.h"

namespace game::view::component::combat::stack {

namespace {
// Rounds down, so 12.7 reads "12". Negative values are not clamped here, unlike in cardAmount().
std::string amountText(double value) {
    const double whole = std::floor(value);
    return std::to_string(static_cast<long long>(whole));
}
}  // namespace

Abstract::Abstract() : timerTag_(core::helper::generateId()) {
    alpha = 0;
    std::random_device device;
    std::mt19937 rng(device());
    std::uniform_int_distribution<int> turn(-5, 5);
    // One turn per back place, rolled once, so a place keeps its angle through later rebuilds.
    for (auto& r : rotations_) r = turn(rng);
}

// A stackSize of 23 gives 10, 3.9 gives 3 and a negative one 0. The upper bound also keeps the
// index into rotations_ within the array.
int Abstract::cardAmount() const {
    auto m = model_.lock();
    if (!m) return 0;
    return std::clamp(static_cast<int>(std::floor(m->stackSize.get())), 0, MAX_BACKS);
}

void Abstract::subscribe() {
    auto m = model_.lock();
    if (!m) {
        updateCardAmount();
        return;
    }
    // The listener holds the pile weakly, so the model does not keep it alive; `this` is the key
    // that onRemove() unsubscribes with.
    std::weak_ptr<Abstract> weak = std::static_pointer_cast<Abstract>(shared_from_this());
    m->stackSize.subscribe(
        [weak](double, double) {
            if (auto s = weak.lock(); s && !s->isRemoved()) s->updateCardAmount();
        },
        this, true);
}

void Abstract::updateCardAmount() {
    if (count_) count_->removeSelf();
    count_.reset();
    for (auto& b : backs_) b->removeSelf();
    backs_.clear();
    const int amount = cardAmount();
    for (int i = 1; i <= amount; ++i) {
        // Each back turns about its centre, which lies on its place.
        auto holder = platform::makeDisplayObject<platform::Group>();
        // The backs of a pile draw together, as pictures of the atlas rather than snapshots.
        auto back = element::card::compact::Back::create(BACK_SCALE, true, false);
        back->x = -element::card::compact::Back::WIDTH * BACK_SCALE / 2;
        back->y = -element::card::compact::Back::HEIGHT * BACK_SCALE / 2;
        holder->insert(back);
        // Each place lies half a unit further right and up, so the tenth back sits at (5, -5) over
        // the others.
        holder->x = 0.5 * i;
        holder->y = -0.5 * i;
        holder->rotation = rotations_[i - 1];
        insert(holder);
        backs_.push_back(holder);
    }
    auto m = model_.lock();
    // The count uses the unclamped value: 23 cards draw ten backs under the number 23.
    const double value = m ? m->stackSize.get() : 0;
    core::widget::TextOptions o;
    o.fontSize = "combatEffectNumber";
    o.fontColor = "beige";
    o.borderColor = "black";
    o.horizontalAlign = "center";
    o.verticalAlign = "center";
    // A box of the pile's size, centred 5 right of and 1 above the pile's centre.
    const double w = element::card::compact::Back::WIDTH * BACK_SCALE, h = element::card::compact::Back::HEIGHT * BACK_SCALE;
    o.width = w;
    o.height = h;
    count_ = core::widget::Number::create(amountText(value), o);
    count_->x = 5 - w / 2;
    count_->y = -1 - h / 2;
    count_->alpha = COUNT_ALPHA;
    insert(count_);
}

void Abstract::animateFillStack(std::function<void()> callback, bool shouldSkipAnimation) {
    alpha = 1;
    invalidateContent();
    // Factor for all the times below: 0 turns every delay and duration into 0.
    const double m = shouldSkipAnimation ? 0 : 1;
    auto& transitions = platform::runtime().transitions();
    if (count_) {
        count_->alpha = 0;
        platform::TransitionParams p;
        p.properties = {{"alpha", COUNT_ALPHA}};
        p.time = COUNT_FADE_MS * m;
        p.delay = COUNT_DELAY_MS * m;
        transitions.to(count_, std::move(p));
    }
    double largestDelay = 0;
    for (std::size_t i = 0; i < backs_.size(); ++i) {
        auto& back = backs_[i];
        // The end place is read before the back is shifted, as the transition has to bring it back
        // there.
        const double endX = back->x, endY = back->y;
        // With ten backs the last starts after 1100 ms, so the callback comes at 1500 ms. An empty
        // pile still waits the 400 ms of one fall.
        const double delay = (i + 1) * FALL_STAGGER_MS * m;
        largestDelay = std::max(largestDelay, delay);
        back->x = endX + FALL_FROM_RIGHT;
        back->xScale = back->yScale = 2;
        platform::TransitionParams p;
        p.properties = {{"x", endX}, {"y", endY}, {"xScale", 1}, {"yScale", 1}};
        p.time = FALL_MS * m;
        p.delay = delay;
        transitions.to(back, std::move(p));
    }
    if (!callback) return;
    // Here the callback runs inside this call, before it returns to the caller.
    if (shouldSkipAnimation) {
        callback();
        return;
    }
    std::weak_ptr<Abstract> weak = std::static_pointer_cast<Abstract>(shared_from_this());
    core::timer().performWithDelay(
        largestDelay + FALL_MS * m,
        [weak, callback](const platform::TimerEvent&) {
            // If the pile is gone by then, the callback is dropped, so nothing essential may
            // depend on it alone.
            if (auto s = weak.lock(); s && !s->isRemoved()) callback();
        },
        1, timerTag_);
}

void Abstract::onRemove() {
    if (auto m = model_.lock()) m->stackSize.unsubscribe(this);
    if (platform::Runtime::exists()) core::timer().cancel(timerTag_);
    Group::onRemove();
}

}  // namespace game::view::component::combat::stack
