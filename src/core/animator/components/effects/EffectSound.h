#pragma once
// "sound": plays "filename" through the audio controller (params time, fadeIn, iterations: the
// number of plays) and keeps the channel for cancel, pause and resume.
#include "core/animator/AudioController.h"
#include "core/animator/components/effects/Effect.h"

namespace core::animator {

class EffectSound : public Effect {
public:
    using Effect::Effect;
    void cancel() override;
    void pause() override;
    void resume() override;

protected:
    void createEffect(const platform::DisplayObjectPtr&, const nlohmann::json&, std::function<void()>) override;

private:
    SoundPlayPtr play_;
};

}  // namespace core::animator
