/*
 * Runs a sprite that already exists as the effect's asset. createEffect checks the type, keeps a
 * weak reference and the finish callback, and schedules the run. cancel, pause and resume handle a
 * pending start first, then the sprite if it still exists.
 */
#include "core/animator/components/effects/EffectSprite.h"

#include "core/ClassRegistry.h"
#include "core/animator/EffectObjects.h"
#include "core/helper/errorReport.h"

namespace core::animator {

ORV_REGISTER_CLASS("core.animator.components.effects.EffectSprite", Effect,
                   [](const EffectArgs& a) { return std::make_shared<EffectSprite>(a); });

void EffectSprite::createEffect(const platform::DisplayObjectPtr& object, const nlohmann::json&,
                                std::function<void()> onEffectFinished) {
    auto sprite = std::dynamic_pointer_cast<AnimatorSprite>(object);
    if (!sprite) {
        report().warn(path("type"), "a sprite effect needs a sprite asset named \"" + name_ + "\"");
        pending_ = false;
        return;
    }
    sprite_ = sprite;
    // Stored before the start is scheduled, since the start reads it from the effect; resume needs
    // it again.
    onFinished_ = std::move(onEffectFinished);
    std::weak_ptr<Effect> weak = weak_from_this();
    scheduleStart([weak] {
        auto self = std::static_pointer_cast<EffectSprite>(weak.lock());
        if (!self) return;
        if (auto s = self->sprite_.lock()) s->run(self->onFinished_);
    });
}

bool EffectSprite::removeAsset() {
    if (auto s = sprite_.lock()) s->removeSelf();
    return true;
}

void EffectSprite::cancel() {
    if (cancelPending()) return;
    if (auto s = sprite_.lock()) s->stop();
}

void EffectSprite::pause() {
    if (pausePending()) return;
    if (auto s = sprite_.lock()) s->pause();
}

void EffectSprite::resume() {
    if (resumePending()) return;
    auto s = sprite_.lock();
    // A sprite that is gone can no longer report its end, so the effect calls the finish callback
    // itself; otherwise whoever waits for it would wait for ever.
    if (s && !s->isRemoved()) {
        s->run(onFinished_, std::string("effect"));
    } else {
        core::helper::errorReport::logWarning("Sprite: resumed after it was removed", {{"name", name_}});
        if (onFinished_) onFinished_();
    }
}

}  // namespace core::animator
