#pragma once
// "sprite": runs the asset's sprite; finishes when the sprite reports its end.
#include "core/animator/components/effects/Effect.h"

namespace core::animator {

class EffectSprite : public Effect {
public:
    using Effect::Effect;
    void cancel() override;
    void pause() override;
    void resume() override;

protected:
    void createEffect(const platform::DisplayObjectPtr&, const nlohmann::json&, std::function<void()>) override;
    bool removeAsset() override;

private:
    std::weak_ptr<AnimatorSprite> sprite_;
    std::function<void()> onFinished_;
};

}  // namespace core::animator
