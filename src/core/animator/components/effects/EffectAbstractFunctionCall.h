#pragma once
// A call made at the effect's start with the resolved "arguments".
#include "core/animator/components/effects/Effect.h"

namespace core::animator {

class EffectAbstractFunctionCall : public Effect {
public:
    using Effect::Effect;
    void cancel() override { cancelPending(); }
    void pause() override { pausePending(); }
    void resume() override { resumePending(); }

protected:
    void createEffect(const platform::DisplayObjectPtr&, const nlohmann::json&, std::function<void()>) override;
    // The call to make at the start, with the resolved arguments; none when the method is unknown
    // (reported).
    virtual std::function<void(const ClassArguments&)> getMethod(const platform::DisplayObjectPtr& displayObject,
                                                                 const nlohmann::json& methodConfig) = 0;
    virtual bool isMemberFunction() const = 0;
};

}  // namespace core::animator
