#pragma once
// The fixed registry of effect classes named by an EffectClassName ("combat.card.Impact"): each is
// registered in the class registry under "game.view.effect." + name with a factory of one string
// argument (a type or id; empty for none) and one of none. Names from servers or documents are only
// ever looked up here; an unknown name is reported once and gives nothing.
// The Preloader keeps one hidden instance per class name and argument ("<name>_<param>").
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/display/Group.h"

namespace game::view::effect {

using EffectFactory = std::function<std::shared_ptr<platform::DisplayObject>(const std::string& param)>;

// Registers the class "game.view.effect.<className>".
void registerEffect(const std::string& className, EffectFactory factory);
struct EffectRegistrar {
    EffectRegistrar(const std::string& className, EffectFactory factory) { registerEffect(className, std::move(factory)); }
};

bool isEffect(const std::string& className);
// Builds the class with its argument; null (reported once per name) for a class not registered.
std::shared_ptr<platform::DisplayObject> buildEffect(const std::string& className, const std::string& param = "");

// Builds the effect, inserts it into `parent` and runs it with `onFinish`. An unknown class is
// reported once and `onFinish` is called at once; so is it for a class that has no completing run.
// An area spell id ("cleansingStorm") names its class through areaEffectClass().
std::shared_ptr<platform::DisplayObject> playEffect(const std::string& className, const std::string& param,
                                                    const std::shared_ptr<platform::Group>& parent, std::function<void()> onFinish);
// "combat.battlefield.<Id>" for the five battlefield-wide effects; empty for another id.
std::string areaEffectClass(const std::string& id);

class Preloader {
public:
    static Preloader& instance();
    // Builds the instance once; a second call with the same class and argument keeps the first.
    // False for an unknown class.
    bool preloadEffect(const std::string& className, const std::string& param = "");
    void unloadEffect(const std::string& className, const std::string& param = "");
    std::shared_ptr<platform::DisplayObject> instanceOf(const std::string& className, const std::string& param = "") const;
    std::size_t size() const { return instances_.size(); }
    void clear();

private:
    std::shared_ptr<platform::Group> holder_;
    std::map<std::string, std::shared_ptr<platform::DisplayObject>> instances_;
};

}  // namespace game::view::effect
