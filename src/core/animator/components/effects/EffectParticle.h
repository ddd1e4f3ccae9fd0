#pragma once
// "particle": runs the asset's particle group; finishes when all its emitters are done.
#include "core/animator/components/effects/Effect.h"

namespace core::animator {

class EffectParticle : public Effect {
public:
    using Effect::Effect;
    void cancel() override;
    void pause() override;
    void resume() override;

protected:
    void createEffect(const platform::DisplayObjectPtr&, const nlohmann::json&, std::function<void()>) override;
    bool removeAsset() override;

private:
    std::weak_ptr<AnimatorParticle> particle_;
    std::function<void()> onFinished_;
};

}  // namespace core::animator
