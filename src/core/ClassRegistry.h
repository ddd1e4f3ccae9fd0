#pragma once
// The one registry of classes that are built by name at run time (scenes, overlays, view elements,
// view controllers, animator asset and effect types, help overlays, tutorial steps). Each class
// registers a factory under its module path ("game.view.scene.campaign.World"). A factory is typed
// by the base it returns and the arguments it takes; one name may carry factories of several
// signatures (for example a JSON one for layouts and a typed one for code).
//
//   ORV_REGISTER_CLASS("game.view.overlay.general.Question", game::view::overlay::Abstract,
//                      [] { return std::make_shared<Question>(); });
//   ORV_REGISTER_CLASS("game.view.element.Foo", platform::DisplayObject,
//                      [](const nlohmann::json& args) { return Foo::create(args); });
//   auto q = core::ClassRegistry::instance().build<game::view::overlay::Abstract>("game.view.overlay.general.Question");
//
// Static registrars live in the class's own .cpp; they run when the layer's library is loaded (the
// layers are shared libraries, so no registrar is dropped by the linker).
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "core/ProgrammingError.h"

namespace core {

class ClassRegistry {
public:
    template <class Base, class... Args>
    using Factory = std::function<std::shared_ptr<Base>(Args...)>;

    static ClassRegistry& instance();

    // Registers (or replaces) the factory of that signature under `name`.
    template <class Base, class... Args>
    void registerFactory(const std::string& name, Factory<Base, Args...> factory) {
        if (name.empty()) throw ProgrammingError("ClassRegistry: empty class name");
        if (!factory) throw ProgrammingError("ClassRegistry: empty factory for " + name);
        entries_[name][std::type_index(typeid(Factory<Base, Args...>))] = std::move(factory);
    }

    // True when a class is registered under `name` (with any signature).
    bool isAvailable(const std::string& name) const;
    // True when a factory of exactly this signature is registered under `name`.
    template <class Base, class... Args>
    bool canBuild(const std::string& name) const {
        return findFactory<Base, std::decay_t<Args>...>(name) != nullptr;
    }

    // Builds the class registered under `name`. Arguments are matched by their decayed types;
    // an unregistered name or a missing signature is a ProgrammingError.
    template <class Base, class... Args>
    std::shared_ptr<Base> build(const std::string& name, Args&&... args) const {
        const auto* f = findFactory<Base, std::decay_t<Args>...>(name);
        if (!f) {
            if (!isAvailable(name)) throw ProgrammingError("Class not found: " + name);
            throw ProgrammingError("Class " + name + " has no factory for the requested arguments");
        }
        return (*f)(std::forward<Args>(args)...);
    }

    void unregister(const std::string& name);
    std::vector<std::string> names() const;

private:
    template <class Base, class... Args>
    const Factory<Base, Args...>* findFactory(const std::string& name) const {
        auto it = entries_.find(name);
        if (it == entries_.end()) return nullptr;
        auto fit = it->second.find(std::type_index(typeid(Factory<Base, Args...>)));
        if (fit == it->second.end()) return nullptr;
        return std::any_cast<Factory<Base, Args...>>(&fit->second);
    }

    std::map<std::string, std::map<std::type_index, std::any>> entries_;
};

namespace detail {
template <class F>
struct FactoryTraits : FactoryTraits<decltype(&F::operator())> {};
template <class C, class R, class... A>
struct FactoryTraits<R (C::*)(A...) const> {
    using Result = R;
    template <class Base>
    using Function = std::function<std::shared_ptr<Base>(std::decay_t<A>...)>;
    template <class Base>
    static void add(const std::string& name, Function<Base> f) {
        ClassRegistry::instance().registerFactory<Base, std::decay_t<A>...>(name, std::move(f));
    }
};
template <class C, class R, class... A>
struct FactoryTraits<R (C::*)(A...)> : FactoryTraits<R (C::*)(A...) const> {};
}  // namespace detail

// Registers `lambda` (returning a shared_ptr convertible to shared_ptr<Base>) under `name`.
template <class Base, class F>
void registerClass(const std::string& name, F lambda) {
    using T = detail::FactoryTraits<F>;
    T::template add<Base>(name, typename T::template Function<Base>(std::move(lambda)));
}

// Static registrar: registers at program start-up.
struct ClassRegistrar {
    template <class Base, class F>
    ClassRegistrar(const std::string& name, F lambda, Base* = nullptr) { registerClass<Base>(name, std::move(lambda)); }
};

}  // namespace core

#define ORV_CLASS_REGISTRY_CAT2(a, b) a##b
#define ORV_CLASS_REGISTRY_CAT(a, b) ORV_CLASS_REGISTRY_CAT2(a, b)
// ORV_REGISTER_CLASS("module.path", BaseType, factoryLambda);
#define ORV_REGISTER_CLASS(NAME, BASE, ...)                                                   \
    static const ::core::ClassRegistrar ORV_CLASS_REGISTRY_CAT(orvClassRegistrar_, __LINE__){ \
        NAME, __VA_ARGS__, static_cast<BASE*>(nullptr)}
