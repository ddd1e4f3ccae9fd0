/*
 * Runs several particle emitters as one effect. The emitters are built first, then run() starts
 * them and counts their end reports down in pending_; the last report completes the group and
 * removes it. With options.durationToComplete set, a timer makes the callback instead and the last
 * report just removes the group. Timers and emitter callbacks hold the group weakly, so they do
 * nothing once it is gone. The registration at the end lets the core animator create such groups
 * from its own options.
 */
#include "game/view/effect/Particle.h"

#include <algorithm>

#include "core/ClassRegistry.h"
#include "game/view/effect/Watchdog.h"

namespace game::view::effect {

std::shared_ptr<Particle> Particle::create(const std::string& id, const std::optional<std::vector<std::string>>& list,
                                           std::optional<double> duration, const std::optional<std::string>& blendMode) {
    auto p = platform::makeDisplayObject<Particle>();
    p->build(id, list, duration, blendMode);
    return p;
}

void Particle::build(const std::string& id, const std::optional<std::vector<std::string>>& list, std::optional<double> duration,
                     const std::optional<std::string>& blendMode) {
    id_ = id;
    auto add = [&](const std::string& name, const std::string& file) {
        auto e = Emitter::create({.fileName = file, .scale = 1, .duration = duration});
        if (blendMode)
            if (auto b = platform::blendModeFromName(*blendMode)) e->blendMode = *b;
        insert(e);
        emitterList.emplace_back(name, e);
        duration_ = std::max(duration_, e->getEmitterDuration());
    };
    if (list) {
        std::string folder = id;
        // Only the id is turned into folders, the names stay as they are: id "a.b" with name "c"
        // loads "a/b/c".
        std::replace(folder.begin(), folder.end(), '.', '/');
        for (const auto& name : *list) add(name, folder + "/" + name);
    } else {
        add(id, id);
    }
    pending_ = static_cast<int>(emitterList.size());
}

void Particle::run(std::function<void()> onComplete) {
    // A group whose emitters all end is watched; an endless or empty one never calls back.
    std::optional<double> expected = options.durationToComplete;
    bool ends = !emitterList.empty();
    double latest = 0;
    // One emitter without a complete duration makes the whole group endless, so no watch is set.
    // With ends at 800 and 1200 ms the expected time is 1200.
    for (auto& [name, e] : emitterList) {
        const auto d = e->getCompleteDuration();
        ends = ends && d.has_value();
        if (d) latest = std::max(latest, *d);
    }
    if (!expected && ends) expected = latest;
    if (onComplete && expected) onComplete = watch(std::string(typeName()) + " " + id_, *expected, std::move(onComplete));
    onComplete_ = std::move(onComplete);
    // Set again before any emitter starts, because each report counts it down: with three emitters
    // the third report brings it to 0.
    pending_ = static_cast<int>(emitterList.size());
    onStart();
    std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
    for (auto& [name, e] : emitterList)
        e->run([weak] {
            auto self = std::static_pointer_cast<Particle>(weak.lock());
            if (!self || self->isRemoved()) return;
            if (--self->pending_ == 0) {
                if (!self->options.durationToComplete) self->complete();
                self->removeSelf();
            }
        });
    if (options.durationToComplete)
        timer_ = platform::runtime().timers().performWithDelay(*options.durationToComplete, [weak](const platform::TimerEvent&) {
            auto self = std::static_pointer_cast<Particle>(weak.lock());
            if (self && !self->isRemoved()) self->complete();
        });
}

void Particle::complete() {
    // The callback is moved out and the member cleared before the call, so it fires at most once
    // per run and may itself set a new one.
    auto f = std::move(onComplete_);
    onComplete_ = nullptr;
    if (f) f();
}

void Particle::stop(std::function<void()> onComplete) {
    double longest = 0;
    for (auto& [name, e] : emitterList) {
        e->stop();
        longest = std::max(longest, e->lifespanMs());
    }
    std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
    platform::runtime().timers().performWithDelay(longest, [weak, onComplete](const platform::TimerEvent&) {
        auto self = weak.lock();
        if (self && !self->isRemoved() && onComplete) onComplete();
    });
}

void Particle::pause() {
    for (auto& [name, e] : emitterList) e->pause();
}

std::shared_ptr<Emitter> Particle::getEmitterById(const std::string& id) const {
    for (const auto& [name, e] : emitterList)
        if (name == id) return e;
    return nullptr;
}

void Particle::onRemove() {
    // The timer is cancelled so that it can't outlive the group; the check covers a removal that
    // comes when the runtime no longer exists.
    if (timer_ && platform::Runtime::exists()) platform::runtime().timers().cancel(timer_);
    onComplete_ = nullptr;
    Group::onRemove();
}

ORV_REGISTER_CLASS(core::animator::PARTICLE_CLASS, core::animator::AnimatorParticle, [](const core::animator::ParticleOptions& o) {
    std::optional<std::vector<std::string>> list;
    if (!o.emitters.empty()) list = o.emitters;
    return std::static_pointer_cast<core::animator::AnimatorParticle>(Particle::create(o.filename, list, o.durationMs, o.blendMode));
});

}  // namespace game::view::effect
