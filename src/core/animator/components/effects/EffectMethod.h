#pragma once
// "method": calls the bound callback "method" (such as startEffectGroup or a view's closeOverlay).
#include "core/animator/components/effects/EffectAbstractFunctionCall.h"

namespace core::animator {

class EffectMethod : public EffectAbstractFunctionCall {
public:
    using EffectAbstractFunctionCall::EffectAbstractFunctionCall;

protected:
    std::function<void(const ClassArguments&)> getMethod(const platform::DisplayObjectPtr&, const nlohmann::json&) override;
    bool isMemberFunction() const override { return false; }
};

}  // namespace core::animator
