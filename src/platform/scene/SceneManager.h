#pragma once
// The scene manager: scenes by name, made on demand by registered factories, shown one at a time
// with transition effects on the runtime's transitions. All scenes' views lie in one group, the
// scene stage, which sits in the display stage (so pictures can lie below it, and overlays above).
// Hidden scenes stay loaded until they are removed, unless recycling is switched on.
//
// A scene change sends, in this order: "create" to a new scene that has no view yet, "show" phase
// "will" to the entering scene, "hide" phase "will" to the leaving one; and when the effect has
// run: "hide" phase "did" to the leaving scene, then "show" phase "did" to the entering one.
// Touches are blocked while an effect runs.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/display/Display.h"
#include "platform/display/Shapes.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneEffect.h"

namespace platform {

// Raised for programming errors: an unknown scene or effect name, a name taken twice.
class SceneError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

struct GotoOptions {
    std::string effect;  // empty: switch at once
    double time = 0;     // milliseconds; 0 switches at once
    nlohmann::json params = nlohmann::json::object();
};

class SceneManager {
public:
    using Factory = std::function<ScenePtr()>;

    SceneManager(Display& display, Runtime& runtime);
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    // The manager most recently made and not yet destroyed. Throws std::logic_error if none.
    static SceneManager& current();
    static bool exists();

    // The group of all scenes.
    const std::shared_ptr<Group>& stage() const { return stage_; }

    // Factories make scenes by name when one is asked for and none is entered.
    void registerFactory(const std::string& name, Factory factory);
    bool hasFactory(const std::string& name) const;
    // Enters a scene object made elsewhere under `name`. Another object under the same name is a
    // SceneError.
    void addScene(const std::string& name, ScenePtr scene);
    // The entered scene of that name, or null.
    ScenePtr getScene(const std::string& name) const;
    ScenePtr currentScene() const { return current_; }
    // "current" or "previous": that scene's name, or nullopt.
    std::optional<std::string> getSceneName(const std::string& which) const;

    // Shows the scene. An unknown name or effect is a SceneError. The scene already shown stays
    // as it is. A change while another runs first finishes the running one.
    void gotoScene(const std::string& name, GotoOptions options = {});
    // Creates the scene's view without showing it ("create" with params).
    void loadScene(const std::string& name, nlohmann::json params = nlohmann::json::object());
    // Destroys the scene: "destroy", then its view is removed and the name forgotten (a factory
    // stays registered and makes a new scene on the next request).
    void removeScene(const std::string& name);

    // After each change, remove the scene that was left (off by default).
    void setRecycleOnSceneChange(bool on) { recycle_ = on; }
    bool recycleOnSceneChange() const { return recycle_; }

    void registerEffect(const std::string& name, SceneEffect effect);
    const SceneEffect* effect(const std::string& name) const;  // null when unknown

    bool isTransitioning() const { return transition_.has_value(); }
    // Jumps a running change to its end (the "did" events are sent).
    void finishTransition();

private:
    struct Transition {
        std::uint64_t id = 0;
        ScenePtr entering, leaving;
        SceneEffect effect;
        double time = 0;
        nlohmann::json params;
        int pendingHalves = 0;
        std::vector<TimerHandle> timers;
    };
    ScenePtr obtain(const std::string& name);
    void createView(const ScenePtr& scene);
    void runHalf(const std::shared_ptr<Group>& view, const EffectHalf& half, double time, std::uint64_t id);
    void halfDone(std::uint64_t id);
    void finish();
    void block(bool on);
    static void resetView(Group& view);

    Display& display_;
    Runtime& runtime_;
    std::shared_ptr<Group> stage_;
    std::shared_ptr<Rect> blocker_;
    std::map<std::string, Factory> factories_;
    std::map<std::string, ScenePtr> scenes_;
    std::map<std::string, SceneEffect> effects_;
    ScenePtr current_;
    std::optional<std::string> previousName_;
    std::optional<Transition> transition_;
    std::uint64_t nextTransition_ = 1;
    std::string tag_;
    bool recycle_ = false;
    SceneManager* previousManager_ = nullptr;
};

}  // namespace platform
