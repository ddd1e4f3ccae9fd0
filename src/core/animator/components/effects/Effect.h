#pragma once
// The effect types of animator layouts ("type" of an effect configuration, first letter raised):
// transition, class, method, sprite, particle, mask, bloom, sound. An effect is pending from its
// creation until its start (a timer tagged with the animator's tag, or the tween's own delay), then
// running. Only sprite and particle effects finish; when one does and its removeOnFinish is not
// false, its asset is removed and dropped from the animator's registries. The classes register
// under their module paths ("core.animator.components.effects.EffectTransition", ...).
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/TaggedTimer.h"
#include "core/animator/components/AnimatorComponent.h"
#include "platform/runtime/Transitions.h"

namespace core::animator {

class AnimatorSprite;
class AnimatorParticle;
class AnimatorMask;
class AnimatorBloom;

using OnRemove = std::function<void(const std::string& name)>;

struct EffectArgs {
    ContextPtr context;
    OnRemove onRemove;
};

class Effect : public AnimatorComponent, public std::enable_shared_from_this<Effect> {
public:
    explicit Effect(EffectArgs args) : AnimatorComponent(args.context), args_(std::move(args)) {}

    // `parent` is the size of the asset's parent, `displayObject` the asset's (null without an
    // asset), `start` the computed start in ms, `path` the configuration's place in the document.
    void init(const Size& parent, const std::string& name, const platform::DisplayObjectPtr& displayObject,
              const nlohmann::json& effectConfig, double start, std::string path);

    virtual void cancel() {}
    virtual void pause() {}
    virtual void resume() {}

    bool isPending() const { return pending_; }
    double start() const { return start_; }

    static std::string className(const std::string& type);
    // The params an effect starts by (delay, time, trigger): its "params" record, or for a sprite
    // effect on named sequences, the first record of its "params" list (one record per sequence).
    // Null when the configuration has none of these.
    static const nlohmann::json* commonParams(const nlohmann::json& effectConfig);

protected:
    virtual void createEffect(const platform::DisplayObjectPtr& displayObject, const nlohmann::json& effectConfig,
                              std::function<void()> onEffectFinished) = 0;
    // Removes the asset at the finish; true when it did.
    virtual bool removeAsset() { return false; }
    // Runs `listener` at once for 0 ms (and gives none), otherwise after a one-shot tagged timer.
    std::optional<TaggedTimer::TimerId> createEffectTimer(double delay, std::function<void()> listener);
    // The pending start: cancel, pause or resume it. False when the effect already started.
    bool cancelPending();
    bool pausePending();
    bool resumePending();
    // Starts after the computed start; `onStart` runs once then.
    void scheduleStart(std::function<void()> onStart);
    std::string path(const std::string& key) const { return path_ + "." + key; }
    const nlohmann::json& params() const { return params_; }

    EffectArgs args_;
    std::string name_, path_;
    Size parent_{};
    std::weak_ptr<platform::DisplayObject> object_;
    nlohmann::json params_ = nlohmann::json::object();
    double start_ = 0;
    bool pending_ = true;
    std::optional<TaggedTimer::TimerId> timer_;
};

}  // namespace core::animator
