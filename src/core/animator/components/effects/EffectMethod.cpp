/*
 * Turns a value bound by the view into the function that the effect calls. getMethod resolves the
 * binding and accepts three callback signatures, wrapping each so that the caller can pass a
 * ClassArguments list to any of them.
 */
#include "core/animator/components/effects/EffectMethod.h"

#include "core/ClassRegistry.h"

namespace core::animator {

ORV_REGISTER_CLASS("core.animator.components.effects.EffectMethod", Effect,
                   [](const EffectArgs& a) { return std::make_shared<EffectMethod>(a); });

std::function<void(const ClassArguments&)> EffectMethod::getMethod(const platform::DisplayObjectPtr&,
                                                                   const nlohmann::json& config) {
    auto it = config.find("method");
    if (it == config.end()) return {};
    if (!BindingResolver::isBinding(*it)) {
        report().warn(path("method"), "a method effect needs a bound callback");
        return {};
    }
    std::any value = resolver().value(*it);
    if (!value.has_value()) return {};  // not bound by this view: nothing to call
    // any_cast matches the exact stored type only, hence one test for each signature. The pointer
    // leads into the local value, so each closure must copy the function.
    if (const auto* f = std::any_cast<std::function<void()>>(&value))
        return [f = *f](const ClassArguments&) {
            if (f) f();
        };
    if (const auto* f = std::any_cast<std::function<void(const std::string&)>>(&value))
        return [f = *f](const ClassArguments& a) {
            // Only the first argument is passed on, as text; with no arguments, or one that has no
            // text form, the callback gets an empty string.
            if (f) f(a.empty() ? std::string() : toText(a[0]).value_or(""));
        };
    if (const auto* f = std::any_cast<MethodCallback>(&value))
        return [f = *f](const ClassArguments& a) {
            if (f) f(a);
        };
    report().warn(path("method"), "unknown method: the bound value is no callback");
    return {};
}

}  // namespace core::animator
