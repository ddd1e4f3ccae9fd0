#pragma once
// "mask": an animated mask on the asset's display object ("filename", "count", "xScale", "yScale",
// "xOffset", "yOffset", params.time), run at the start, backwards with "playReverse".
#include "core/animator/components/effects/Effect.h"

namespace core::animator {

class EffectMask : public Effect {
public:
    using Effect::Effect;
    void cancel() override;
    void pause() override { cancel(); }
    void resume() override;

protected:
    void createEffect(const platform::DisplayObjectPtr&, const nlohmann::json&, std::function<void()>) override;

private:
    std::shared_ptr<AnimatorMask> mask_;
};

}  // namespace core::animator
