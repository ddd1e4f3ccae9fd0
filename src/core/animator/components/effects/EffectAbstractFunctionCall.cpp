/*
 * Looks up the call and resolves its arguments when the effect is created, then schedules both for
 * the start.
 */
#include "core/animator/components/effects/EffectAbstractFunctionCall.h"

namespace core::animator {

void EffectAbstractFunctionCall::createEffect(const platform::DisplayObjectPtr& object, const nlohmann::json& config,
                                              std::function<void()>) {
    auto method = getMethod(object, config);
    if (!method) {
        // Nothing will start, so the effect must not count as pending.
        pending_ = false;
        return;
    }
    ClassArguments arguments = resolver().arguments(config, "arguments");
    scheduleStart([method = std::move(method), arguments = std::move(arguments)] { method(arguments); });
}

}  // namespace core::animator
