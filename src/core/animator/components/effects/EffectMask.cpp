/*
 * Runs an animated mask on a display object. createEffect checks the sheet name, gathers the
 * options and builds the mask, while the scheduled callback starts it forwards or backwards. The
 * sheet and its geometry come from the effect's config, the time from params_. Pausing goes
 * through cancel, so both stop the mask, and resume continues it.
 */
#include "core/animator/components/effects/EffectMask.h"

#include "core/ClassRegistry.h"
#include "core/animator/EffectObjects.h"
#include "core/animator/components/assets/Asset.h"
#include "core/helper/errorReport.h"

namespace core::animator {

ORV_REGISTER_CLASS("core.animator.components.effects.EffectMask", Effect,
                   [](const EffectArgs& a) { return std::make_shared<EffectMask>(a); });

void EffectMask::createEffect(const platform::DisplayObjectPtr& object, const nlohmann::json& config,
                              std::function<void()>) {
    auto& registry = core::ClassRegistry::instance();
    if (!object || !registry.canBuild<AnimatorMask, MaskOptions>(MASK_CLASS)) {
        report().warn(path("type"), object ? "animated masks are not available"
                                           : "a mask effect needs an asset named \"" + name_ + "\"");
        pending_ = false;
        return;
    }
    MaskOptions o;
    o.target = object;
    o.filename = resolver().text(config, "filename").value_or("");
    if (!isResourceName(o.filename)) {
        report().warn(path("filename"), "bad mask sheet name \"" + o.filename + "\"");
        pending_ = false;
        return;
    }
    // A missing count leaves the default of MaskOptions in place, whereas the scales, offsets and
    // time are passed on even when they have no value.
    if (auto c = resolver().number(config, "count")) o.count = static_cast<int>(*c);
    o.scaleX = resolver().number(config, "xScale");
    o.scaleY = resolver().number(config, "yScale");
    o.offsetX = resolver().number(config, "xOffset");
    o.offsetY = resolver().number(config, "yOffset");
    o.time = resolver().number(params_, "time");
    mask_ = registry.build<AnimatorMask>(MASK_CLASS, o);
    // Read now and captured by value, since the callback gets no config when it runs.
    const bool reverse = resolver().flag(config, "playReverse").value_or(false);
    std::weak_ptr<Effect> weak = weak_from_this();
    scheduleStart([weak, reverse] {
        auto self = std::static_pointer_cast<EffectMask>(weak.lock());
        if (self && self->mask_) self->mask_->run(reverse);
    });
}

void EffectMask::cancel() {
    if (cancelPending()) return;
    // mask_ is null when createEffect gave up, for instance on a bad sheet name; that is logged
    // instead of dereferenced.
    if (!mask_) core::helper::errorReport::logError("Mask is nil.", {{"name", name_}});
    else mask_->stop();
}

void EffectMask::resume() {
    if (resumePending()) return;
    if (!mask_) core::helper::errorReport::logError("Mask is nil.", {{"name", name_}});
    else mask_->resume();
}

}  // namespace core::animator
