/*
 * Maps effect names to factories in the class registry, and builds, plays and preloads effects
 * through them. playEffect() goes through buildEffect(), which checks isEffect() first, so a name
 * that was not registered ends in a warning and a null result. The Preloader uses the same build
 * path but keeps its instances hidden in a group of its own, keyed by name and argument, until
 * they are unloaded or cleared.
 */
#include "game/view/effect/Registry.h"

#include <set>

#include "core/ClassRegistry.h"
#include "core/helper/errorReport.h"
#include "game/view/effect/EffectPreset.h"
#include "game/view/effect/Particle.h"
#include "game/view/effect/combat/battlefield/AreaEffects.h"
#include "game/view/effect/combat/card/Death.h"
#include "game/view/effect/combat/endTurn/Transitions.h"

namespace game::view::effect {

namespace {
std::string fullName(const std::string& className) { return "game.view.effect." + className; }
}  // namespace

void registerEffect(const std::string& className, EffectFactory factory) {
    auto& r = core::ClassRegistry::instance();
    // This one-string factory is the one isEffect() looks for and buildEffect() calls. The factory
    // without arguments below wraps the same function and passes an empty string.
    r.registerFactory<platform::DisplayObject, std::string>(fullName(className), core::ClassRegistry::Factory<platform::DisplayObject, std::string>(factory));
    r.registerFactory<platform::DisplayObject>(fullName(className), core::ClassRegistry::Factory<platform::DisplayObject>(
                                                                           [factory] { return factory(""); }));
}

bool isEffect(const std::string& className) {
    return core::ClassRegistry::instance().canBuild<platform::DisplayObject, std::string>(fullName(className));
}

std::shared_ptr<platform::DisplayObject> buildEffect(const std::string& className, const std::string& param) {
    if (!isEffect(className)) {
        static std::set<std::string> reported;
        // insert() reports true just for a name not yet in the set, so an effect requested every
        // frame logs one warning.
        if (reported.insert(className).second) core::helper::errorReport::logWarning("Unknown effect", {{"className", className}});
        return nullptr;
    }
    return core::ClassRegistry::instance().build<platform::DisplayObject>(fullName(className), param);
}

std::string areaEffectClass(const std::string& id) {
    return combat::battlefield::AreaEffect::classNameOf(id).value_or("");
}

std::shared_ptr<platform::DisplayObject> playEffect(const std::string& className, const std::string& param,
                                                    const std::shared_ptr<platform::Group>& parent, std::function<void()> onFinish) {
    // An empty name skips buildEffect(), which would log it as an unknown class. It is reported by
    // its param instead, since areaEffectClass() gives an empty name for an id it does not know.
    auto effect = className.empty() ? nullptr : buildEffect(className, param);
    if (!effect) {
        if (className.empty()) {
            static std::set<std::string> reported;
            if (reported.insert(param).second) core::helper::errorReport::logWarning("Unknown effect", {{"param", param}});
        }
        // The callback still fires when nothing could be built, so a sequence waiting for this
        // effect goes on.
        if (onFinish) onFinish();
        return nullptr;
    }
    // Inserted before it runs, so the effect already has its parent when its run code starts.
    if (parent) parent->insert(effect);
    if (auto p = std::dynamic_pointer_cast<Preset>(effect)) p->run(std::move(onFinish));
    else if (auto g = std::dynamic_pointer_cast<Particle>(effect)) g->run(std::move(onFinish));
    else if (auto d = std::dynamic_pointer_cast<combat::card::Death>(effect)) d->run(std::move(onFinish));
    else if (auto t = std::dynamic_pointer_cast<combat::endTurn::Transition>(effect)) t->run(std::move(onFinish));
    else if (onFinish) onFinish();
    return effect;
}

Preloader& Preloader::instance() {
    static Preloader p;
    return p;
}

bool Preloader::preloadEffect(const std::string& className, const std::string& param) {
    const std::string key = className + "_" + param;
    if (instances_.count(key)) return true;
    auto effect = buildEffect(className, param);
    if (!effect) return false;
    // A holder that was removed from outside is replaced by a new one before the next instance
    // goes in.
    if (!holder_ || holder_->isRemoved()) holder_ = std::make_shared<platform::Group>();
    effect->isVisible = false;
    holder_->insert(effect);
    instances_[key] = effect;
    return true;
}

void Preloader::unloadEffect(const std::string& className, const std::string& param) {
    auto it = instances_.find(className + "_" + param);
    if (it == instances_.end()) return;
    it->second->removeSelf();
    instances_.erase(it);
}

std::shared_ptr<platform::DisplayObject> Preloader::instanceOf(const std::string& className, const std::string& param) const {
    auto it = instances_.find(className + "_" + param);
    return it == instances_.end() ? nullptr : it->second;
}

void Preloader::clear() {
    // The instances are removed one by one before the holder, then both references are dropped;
    // the next preload creates a new holder.
    for (auto& [k, e] : instances_) e->removeSelf();
    instances_.clear();
    if (holder_) holder_->removeSelf();
    holder_.reset();
}

}  // namespace game::view::effect
