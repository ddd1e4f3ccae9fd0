#pragma once
// "transition": a tween of the asset's display object (or of the members that "target" names) to
// "to", from "from" (set at the start); params time (500 ms), iterations (1), transition (an easing
// name, linear), delta (false). Position keys in "to" place it by the placement rule.
#include "core/animator/components/effects/Effect.h"

namespace core::animator {

class EffectTransition : public Effect {
public:
    using Effect::Effect;
    void cancel() override;
    void pause() override;
    void resume() override;

protected:
    void createEffect(const platform::DisplayObjectPtr&, const nlohmann::json&, std::function<void()>) override;

private:
    void applyFrom(platform::DisplayObject& object) const;
    nlohmann::json from_, to_;
    std::string prefix_;
    platform::TransitionHandle tween_;
};

}  // namespace core::animator
