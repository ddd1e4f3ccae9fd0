#pragma once
// "bloom": a bloom effect ("effect", "createCopy", params.time) on the asset's display object.
#include "core/animator/components/effects/Effect.h"

namespace core::animator {

class EffectBloom : public Effect {
public:
    using Effect::Effect;
    void cancel() override;
    void pause() override;
    void resume() override;

protected:
    void createEffect(const platform::DisplayObjectPtr&, const nlohmann::json&, std::function<void()>) override;

private:
    std::shared_ptr<AnimatorBloom> bloom_;
};

}  // namespace core::animator
