/*
 * Runs a particle group that already exists as the effect's asset. createEffect checks the type
 * and stores the finish callback, and the scheduled start hands that callback to the group. The
 * effect refers to the group weakly, so each later operation has to lock it first and cope with
 * its being gone.
 */
#include "core/animator/components/effects/EffectParticle.h"

#include "core/ClassRegistry.h"
#include "core/animator/EffectObjects.h"
#include "core/helper/errorReport.h"

namespace core::animator {

ORV_REGISTER_CLASS("core.animator.components.effects.EffectParticle", Effect,
                   [](const EffectArgs& a) { return std::make_shared<EffectParticle>(a); });

void EffectParticle::createEffect(const platform::DisplayObjectPtr& object, const nlohmann::json&,
                                  std::function<void()> onEffectFinished) {
    auto particle = std::dynamic_pointer_cast<AnimatorParticle>(object);
    if (!particle) {
        report().warn(path("type"), "a particle effect needs a particle asset named \"" + name_ + "\"");
        pending_ = false;
        return;
    }
    particle_ = particle;
    // Kept as a member because both the scheduled start and resume pass it to run.
    onFinished_ = std::move(onEffectFinished);
    std::weak_ptr<Effect> weak = weak_from_this();
    scheduleStart([weak] {
        auto self = std::static_pointer_cast<EffectParticle>(weak.lock());
        if (!self) return;
        if (auto p = self->particle_.lock()) p->run(self->onFinished_);
    });
}

// Returns true even when the group is already gone.
bool EffectParticle::removeAsset() {
    if (auto p = particle_.lock()) p->removeSelf();
    return true;
}

void EffectParticle::cancel() {
    if (cancelPending()) return;
    auto p = particle_.lock();
    // Two cases count as gone: the object was destroyed, so lock gives null, or it still exists
    // but was removed from display.
    if (!p || p->isRemoved()) core::helper::errorReport::logError("Particle is nil.", {{"name", name_}});
    else p->stop();
}

void EffectParticle::pause() {
    if (pausePending()) return;
    auto p = particle_.lock();
    if (!p || p->isRemoved()) core::helper::errorReport::logError("Particle is nil.", {{"name", name_}});
    else p->pause();
}

void EffectParticle::resume() {
    if (resumePending()) return;
    auto p = particle_.lock();
    // Resuming calls run again, with the same finish callback as the first start.
    if (!p || p->isRemoved()) core::helper::errorReport::logError("Particle is nil.", {{"name", name_}});
    else p->run(onFinished_);
}

}  // namespace core::animator
