/*
 * Runs a bloom on a display object. createEffect has the class registry build the bloom and leaves
 * it idle until the callback given to scheduleStart runs it. cancel, pause and resume deal with a
 * pending start first and touch the bloom only when that call returns false; a pause cancels the
 * bloom, and resume runs it again.
 */
#include "core/animator/components/effects/EffectBloom.h"

#include "core/ClassRegistry.h"
#include "core/animator/EffectObjects.h"

namespace core::animator {

ORV_REGISTER_CLASS("core.animator.components.effects.EffectBloom", Effect,
                   [](const EffectArgs& a) { return std::make_shared<EffectBloom>(a); });

void EffectBloom::createEffect(const platform::DisplayObjectPtr& object, const nlohmann::json& config,
                               std::function<void()>) {
    auto& registry = core::ClassRegistry::instance();
    if (!object || !registry.canBuild<AnimatorBloom, BloomOptions>(BLOOM_CLASS)) {
        report().warn(path("type"), object ? "bloom effects are not available"
                                           : "a bloom effect needs an asset named \"" + name_ + "\"");
        // No start gets scheduled on this path, so the flag must be cleared here.
        pending_ = false;
        return;
    }
    BloomOptions o;
    o.target = object;
    o.effect = resolver().text(config, "effect").value_or("FadeInOut");
    o.createCopy = resolver().flag(config, "createCopy").value_or(true);
    o.time = resolver().number(params_, "time").value_or(500);
    bloom_ = registry.build<AnimatorBloom>(BLOOM_CLASS, o);
    // The callback holds the effect weakly: if the effect is gone by then, lock gives null and
    // nothing runs.
    std::weak_ptr<Effect> weak = weak_from_this();
    scheduleStart([weak] {
        auto self = std::static_pointer_cast<EffectBloom>(weak.lock());
        if (self && self->bloom_) self->bloom_->run();
    });
}

void EffectBloom::cancel() {
    if (!cancelPending() && bloom_) bloom_->cancel();
}

void EffectBloom::pause() {
    if (!pausePending() && bloom_) bloom_->cancel();
}

void EffectBloom::resume() {
    if (!resumePending() && bloom_) bloom_->run();
}

}  // namespace core::animator
