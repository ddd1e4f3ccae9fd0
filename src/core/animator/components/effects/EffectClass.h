#pragma once
// "class": calls the method "method" of the asset's display object, looked up in the method table
// of its type.
#include "core/animator/components/effects/EffectAbstractFunctionCall.h"

namespace core::animator {

class EffectClass : public EffectAbstractFunctionCall {
public:
    using EffectAbstractFunctionCall::EffectAbstractFunctionCall;

protected:
    std::function<void(const ClassArguments&)> getMethod(const platform::DisplayObjectPtr&, const nlohmann::json&) override;
    bool isMemberFunction() const override { return true; }
};

}  // namespace core::animator
