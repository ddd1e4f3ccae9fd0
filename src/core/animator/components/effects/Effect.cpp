/*
 * Holds what effects have in common: finding their class name and parameters, storing their state,
 * and running or postponing their start. init fills the state and calls createEffect, from which a
 * subclass can call scheduleStart; pending_ and timer_ then tell cancelPending, pausePending and
 * resumePending whether the start is still ahead and which timer to act on.
 */
#include "core/animator/components/effects/Effect.h"

#include <algorithm>
#include <cctype>

namespace core::animator {

std::string Effect::className(const std::string& type) {
    std::string t = type;
    if (!t.empty()) t[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(t[0])));
    return "core.animator.components.effects.Effect" + t;
}

const nlohmann::json* Effect::commonParams(const nlohmann::json& config) {
    if (!config.is_object()) return nullptr;
    auto it = config.find("params");
    if (it == config.end()) return nullptr;
    // The result points into config and is valid only as long as that is neither destroyed nor
    // changed.
    if (it->is_object()) return &*it;
    if (it->is_array() && !it->empty() && textField(config, "type") == "sprite" &&
        std::all_of(it->begin(), it->end(), [](const nlohmann::json& p) { return p.is_object(); }))
        return &it->front();
    return nullptr;
}

void Effect::init(const Size& parent, const std::string& name, const platform::DisplayObjectPtr& displayObject,
                  const nlohmann::json& effectConfig, double start, std::string path) {
    name_ = name;
    path_ = std::move(path);
    parent_ = parent;
    object_ = displayObject;
    start_ = start;
    if (const auto* p = commonParams(effectConfig)) params_ = *p;
    const bool removeOnFinish = flagField(effectConfig, "removeOnFinish", true) != false;
    // The callback holds the effect weakly, so it does not keep it alive, and its copies share
    // finished, so only the first call acts. The weak pointer is empty unless a shared_ptr already
    // owns the effect.
    std::weak_ptr<Effect> weak = weak_from_this();
    auto finished = std::make_shared<bool>(false);
    createEffect(displayObject, effectConfig, [weak, removeOnFinish, finished] {
        auto self = weak.lock();
        if (!self || *finished) return;
        *finished = true;
        if (removeOnFinish && self->removeAsset() && self->args_.onRemove) self->args_.onRemove(self->name_);
    });
}

std::optional<TaggedTimer::TimerId> Effect::createEffectTimer(double delay, std::function<void()> listener) {
    if (delay <= 0) {
        listener();
        return std::nullopt;
    }
    return core::timer().performWithDelay(delay, [listener](const platform::TimerEvent&) { listener(); },
                                          context_->animatorTag);
}

void Effect::scheduleStart(std::function<void()> onStart) {
    pending_ = true;
    std::weak_ptr<Effect> weak = weak_from_this();
    // With a start of 0 or less the listener runs inside this call, before timer_ is assigned, so
    // an id that onStart stored in timer_ would be overwritten.
    timer_ = createEffectTimer(start_, [weak, onStart = std::move(onStart)] {
        auto self = weak.lock();
        if (!self) return;
        self->timer_.reset();
        self->pending_ = false;
        onStart();
    });
}

// pending_ stays true after cancelling, so a repeated call still returns true but has no timer
// left to cancel.
bool Effect::cancelPending() {
    if (!pending_) return false;
    if (timer_) core::timer().cancel(*timer_);
    timer_.reset();
    return true;
}

bool Effect::pausePending() {
    if (!pending_) return false;
    if (timer_) core::timer().pause(*timer_);
    return true;
}

bool Effect::resumePending() {
    if (!pending_) return false;
    if (timer_) core::timer().resume(*timer_);
    return true;
}

}  // namespace core::animator
