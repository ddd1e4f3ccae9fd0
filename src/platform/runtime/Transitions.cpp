/*
 * Moves numeric properties of targets along easing curves until they complete or are cancelled.
 * Both to and from build a Tween in add; step then takes its age less its pauses, starts it after
 * the delay, reports repeats and writes the eased values. Ending a tween only marks it done, and
 * compact erases marked ones once busy_ is back to 0, so indices stay valid while callbacks run.
 * Callbacks may still add tweens and move the vector, so code that goes on after call has to index
 * tweens_ afresh instead of using an old reference.
 */
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/runtime/Runtime.h"
#include "platform/runtime/TransitionEngine.h"

namespace platform {

TransitionHandle TransitionEngine::to(const std::shared_ptr<Tweenable>& target, TransitionParams p) {
    return add(target, std::move(p), false);
}

TransitionHandle TransitionEngine::from(const std::shared_ptr<Tweenable>& target, TransitionParams p) {
    return add(target, std::move(p), true);
}

TransitionHandle TransitionEngine::add(const std::shared_ptr<Tweenable>& target, TransitionParams p, bool isFrom) {
    const EasingEntry* easing = findEasing(p.transition);
    // The name is checked before the target, so an unknown one throws even when the target is
    // gone, which otherwise just gives an empty handle.
    if (!easing) throw std::invalid_argument("unknown easing \"" + p.transition + "\"");
    if (!target || !target->tweenAlive()) return {};

    Tween tw;
    tw.id = nextId_++;
    tw.target = target;
    tw.raw = target.get();
    tw.easing = easing;
    tw.tag = std::move(p.tag);
    if (p.onStart || p.onComplete || p.onCancel || p.onRepeat)
        tw.callbacks = std::make_shared<Callbacks>(
            Callbacks{std::move(p.onStart), std::move(p.onComplete), std::move(p.onCancel), std::move(p.onRepeat)});
    tw.created = runtime_.nowMs();
    // Negative, NaN and infinite times and delays become 0.
    tw.time = std::isfinite(p.time) ? std::max(0.0, p.time) : 0;
    tw.delay = std::isfinite(p.delay) ? std::max(0.0, p.delay) : 0;
    tw.iterations = p.iterations;
    tw.delta = p.delta;
    tw.isFrom = isFrom;
    tw.props.reserve(p.properties.size());
    for (auto& [name, value] : p.properties) {
        Property prop;
        prop.name = std::move(name);
        prop.given = value;
        if (isFrom) {
            // The current values are the end; the object jumps to the given start at once.
            double current = 0;
            prop.known = target->tweenGet(prop.name, current);
            if (prop.known) {
                prop.end = current;
                // With delta, a current value of 100 and a given -50 start at 50 and end at 100.
                prop.start = p.delta ? current + value : value;
                target->tweenSet(prop.name, prop.start);
            }
        }
        tw.props.push_back(std::move(prop));
    }
    const TransitionHandle h{tw.id};
    tweens_.push_back(std::move(tw));
    ++active_;
    return h;
}

TransitionEngine::Tween* TransitionEngine::find(TransitionHandle h) {
    return const_cast<Tween*>(static_cast<const TransitionEngine*>(this)->find(h));
}

const TransitionEngine::Tween* TransitionEngine::find(TransitionHandle h) const {
    // Ids only grow and compact keeps the order, so the vector stays sorted for this binary
    // search. Id 0 is not given out, so an empty handle finds nothing.
    auto it = std::lower_bound(tweens_.begin(), tweens_.end(), h.id,
                               [](const Tween& tw, std::uint64_t id) { return tw.id < id; });
    return it != tweens_.end() && it->id == h.id ? &*it : nullptr;
}

void TransitionEngine::call(std::size_t index, std::function<void()> Callbacks::*which) {
    const std::shared_ptr<Callbacks> cb = tweens_[index].callbacks;  // kept while it runs
    if (!cb || !((*cb).*which)) return;
    // A raised busy_ stops a cancel made inside the callback from compacting the vector and
    // shifting the caller's index.
    ++busy_;
    runtime_.guarded([&] { ((*cb).*which)(); }, "transition");
    --busy_;
}

void TransitionEngine::compact() {
    if (busy_ > 0 || !dirty_) return;
    std::erase_if(tweens_, [](const Tween& tw) { return tw.done; });
    dirty_ = false;
}

void TransitionEngine::step(double now) {
    ++busy_;
    const std::size_t n = tweens_.size();  // transitions made during this step wait for the next
    for (std::size_t i = 0; i < n; ++i) {
        if (tweens_[i].done || tweens_[i].paused) continue;
        // The strong reference keeps the target in memory for this turn, but a callback can still
        // make it report itself removed, hence the repeated tweenAlive checks.
        const std::shared_ptr<Tweenable> target = tweens_[i].target.lock();
        if (!target || !target->tweenAlive()) {
            tweens_[i].done = true;  // silently: no onComplete, no onCancel
            tweens_[i].callbacks.reset();
            --active_;
            dirty_ = true;
            continue;
        }
        // Taking off paused time freezes the delay too: created at 0 with a delay of 200 and
        // paused from 100 to 600, a tween starts at 700.
        const double elapsed = now - tweens_[i].created - tweens_[i].pausedTotal;
        if (elapsed < tweens_[i].delay) continue;

        if (!tweens_[i].started) {
            Tween& tw = tweens_[i];
            tw.started = true;
            // With delta, a current value of 100 and a given 50 end at 150. The range is fixed
            // before onStart runs, so values set by that callback do not change it.
            if (!tw.isFrom) {
                for (Property& prop : tw.props) {
                    double current = 0;
                    prop.known = target->tweenGet(prop.name, current);
                    prop.start = current;
                    prop.end = tw.delta ? current + prop.given : prop.given;
                }
            }
            call(i, &Callbacks::onStart);
            if (tweens_[i].done || tweens_[i].paused || !target->tweenAlive()) continue;
        }

        Tween& tw = tweens_[i];
        const double t = elapsed - tw.delay;
        const bool finite = tw.iterations > 0;
        // The end is tested against the whole running time: 3 iterations of 500 end at t = 1500. A
        // time of 0 ends at once, even with endless iterations, which also keeps the division
        // below from a zero divisor.
        if (tw.time <= 0 || (finite && t >= tw.time * tw.iterations)) {
            // A jump from cycle 0 to the end of 3 iterations calls onRepeat twice, as the last
            // iteration is reported by onComplete. A cancel inside onRepeat stops the loop.
            while (finite && tweens_[i].cycle + 1 < tweens_[i].iterations && !tweens_[i].done) {
                ++tweens_[i].cycle;  // repeats passed over by a long frame
                call(i, &Callbacks::onRepeat);
            }
            if (tweens_[i].done || tweens_[i].paused || !target->tweenAlive()) continue;
            // The outer tw may dangle once onRepeat has added tweens, so the name is bound again.
            Tween& tw = tweens_[i];
            // On a curve that ends where it began, writing the end value would make the target
            // jump.
            const bool back = tw.easing->returnsToStart;
            for (const Property& prop : tw.props)
                if (prop.known) target->tweenSet(prop.name, back ? prop.start : prop.end);
            // Marked before onComplete runs, so a cancel from inside that callback does nothing
            // and onCancel is not called as well.
            tw.done = true;
            --active_;
            dirty_ = true;
            call(i, &Callbacks::onComplete);
            tweens_[i].callbacks.reset();
            continue;
        }

        // With a time of 500, t = 1250 gives cycle 2 and tc = 250; if no repeat was reported yet,
        // onRepeat is called twice.
        const long long cycle = static_cast<long long>(std::floor(t / tw.time));
        while (tweens_[i].cycle < cycle && !tweens_[i].done) {
            ++tweens_[i].cycle;
            call(i, &Callbacks::onRepeat);
        }
        Tween& cur = tweens_[i];
        if (cur.done || cur.paused || !target->tweenAlive()) continue;
        const double tc = t - static_cast<double>(cycle) * cur.time;
        const Easing& ease = cur.easing->fn;
        for (const Property& prop : cur.props)
            if (prop.known) target->tweenSet(prop.name, ease(tc, cur.time, prop.start, prop.end - prop.start));
    }
    --busy_;
    compact();
}

void TransitionEngine::cancelAt(std::size_t index) {
    Tween& tw = tweens_[index];
    if (tw.done) return;
    // Set before onCancel, so a callback that cancels the same tween again returns at the check
    // above instead of recursing.
    tw.done = true;
    --active_;
    dirty_ = true;
    call(index, &Callbacks::onCancel);
    tweens_[index].callbacks.reset();
}

void TransitionEngine::pauseAt(std::size_t index) {
    Tween& tw = tweens_[index];
    if (tw.done || tw.paused) return;
    tw.paused = true;
    tw.pausedAt = runtime_.nowMs();
}

void TransitionEngine::resumeAt(std::size_t index) {
    Tween& tw = tweens_[index];
    if (tw.done || !tw.paused) return;
    tw.paused = false;
    // A pause at 300 and a resume at 800 add 500, so the tween goes on from the value where it
    // stopped.
    tw.pausedTotal += runtime_.nowMs() - tw.pausedAt;
}

void TransitionEngine::cancel(TransitionHandle h) {
    if (Tween* tw = find(h)) {
        ++busy_;
        cancelAt(static_cast<std::size_t>(tw - tweens_.data()));
        --busy_;
        compact();
    }
}

void TransitionEngine::pause(TransitionHandle h) {
    if (Tween* tw = find(h)) pauseAt(static_cast<std::size_t>(tw - tweens_.data()));
}

void TransitionEngine::resume(TransitionHandle h) {
    if (Tween* tw = find(h)) resumeAt(static_cast<std::size_t>(tw - tweens_.data()));
}

void TransitionEngine::cancelTag(const std::string& tag) {
    if (tag.empty()) return;
    ++busy_;
    // Tweens added by an onCancel lie past n and are not cancelled, even if they carry the same
    // tag.
    const std::size_t n = tweens_.size();
    for (std::size_t i = 0; i < n; ++i)
        if (tweens_[i].tag == tag) cancelAt(i);
    --busy_;
    compact();
}

void TransitionEngine::cancelTarget(const Tweenable* target) {
    ++busy_;
    const std::size_t n = tweens_.size();
    // The raw pointer is only compared. The expired check keeps a new object at a reused address
    // from cancelling tweens of the one that was there before.
    for (std::size_t i = 0; i < n; ++i)
        if (tweens_[i].raw == target && !tweens_[i].target.expired()) cancelAt(i);
    --busy_;
    compact();
}

void TransitionEngine::dropTarget(const Tweenable* target) {
    ++busy_;
    const std::size_t n = tweens_.size();
    for (std::size_t i = 0; i < n; ++i) {
        // No expired check is needed here: a tween whose target is gone would end just as silently
        // in step.
        if (tweens_[i].raw != target || tweens_[i].done) continue;
        tweens_[i].done = true;
        --active_;
        dirty_ = true;
        const auto callbacks = std::move(tweens_[i].callbacks);  // released here: destructors, never a callback
    }
    --busy_;
    compact();
}

void TransitionEngine::cancelAll() {
    ++busy_;
    const std::size_t n = tweens_.size();
    for (std::size_t i = 0; i < n; ++i) cancelAt(i);
    --busy_;
    compact();
}

void TransitionEngine::pauseTag(const std::string& tag) {
    if (tag.empty()) return;
    // Pausing runs no callback and erases nothing, so busy_ is not raised.
    for (std::size_t i = 0; i < tweens_.size(); ++i)
        if (tweens_[i].tag == tag) pauseAt(i);
}

void TransitionEngine::pauseTarget(const Tweenable* target) {
    for (std::size_t i = 0; i < tweens_.size(); ++i)
        if (tweens_[i].raw == target && !tweens_[i].target.expired()) pauseAt(i);
}

void TransitionEngine::resumeTag(const std::string& tag) {
    if (tag.empty()) return;
    for (std::size_t i = 0; i < tweens_.size(); ++i)
        if (tweens_[i].tag == tag) resumeAt(i);
}

void TransitionEngine::resumeTarget(const Tweenable* target) {
    for (std::size_t i = 0; i < tweens_.size(); ++i)
        if (tweens_[i].raw == target && !tweens_[i].target.expired()) resumeAt(i);
}

bool TransitionEngine::clear() {
    if (tweens_.empty()) return false;
    std::vector<Tween> old;
    // nextId_ keeps counting, so earlier handles do not match later tweens. The callbacks'
    // captures are destroyed on return, when the engine is already empty.
    old.swap(tweens_);
    active_ = 0;
    dirty_ = false;
    return true;
}

bool TransitionEngine::isRunning(TransitionHandle h) const {
    const Tween* tw = find(h);
    // Done tweens stay in the vector until compaction, so being found is not enough.
    return tw && !tw->done;
}

}  // namespace platform
