/*
 * Turns a configured method name into a callable on a display object. The lookup is done once, in
 * getMethod, and the returned closure passes its arguments on at each call; an empty function
 * means there is nothing to call.
 */
#include "core/animator/components/effects/EffectClass.h"

#include "core/ClassRegistry.h"

namespace core::animator {

ORV_REGISTER_CLASS("core.animator.components.effects.EffectClass", Effect,
                   [](const EffectArgs& a) { return std::make_shared<EffectClass>(a); });

std::function<void(const ClassArguments&)> EffectClass::getMethod(const platform::DisplayObjectPtr& object,
                                                                  const nlohmann::json& config) {
    const std::string method = resolver().text(config, "method").value_or("");
    if (!object) {
        report().warn(path("method"), "a class effect needs an asset named \"" + name_ + "\"");
        return {};
    }
    const auto* call = MethodTable::instance().find(*object, method);
    if (!call) {
        report().warn(path("method"), "unknown method \"" + method + "\" of " + object->typeName());
        return {};
    }
    // The closure keeps its own copy of the table entry but only a weak reference to the object,
    // so a call after the object was destroyed or removed does nothing.
    std::weak_ptr<platform::DisplayObject> weak = object;
    return [weak, call = *call](const ClassArguments& a) {
        if (auto o = weak.lock(); o && !o->isRemoved()) call(*o, a);
    };
}

}  // namespace core::animator
