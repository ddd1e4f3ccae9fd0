#pragma once
// A scene: a named screen with a view group that the scene manager creates, shows, hides and
// destroys. Listeners of the scene's events "create", "show" and "hide" (phases "will" and "did")
// and "destroy" get a SceneEvent; create and show carry the params of the call that caused them.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/display/Group.h"

namespace platform {

class SceneManager;

struct SceneEvent {
    std::string name;       // "create", "show", "hide", "destroy"
    std::string phase;      // "will" or "did" for show and hide; empty otherwise
    nlohmann::json params;  // create and show: the params given; null otherwise
    std::string sceneName;
};

class Scene : public std::enable_shared_from_this<Scene> {
public:
    using ListenerId = std::uint64_t;
    using Listener = std::function<void(const SceneEvent&)>;

    Scene() = default;
    virtual ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The scene's display group: null until the scene is created, and again once destroyed.
    const std::shared_ptr<Group>& view() const { return view_; }
    // The name it was entered under in the scene manager (empty before).
    const std::string& sceneName() const { return sceneName_; }

    // Listeners of one event name, called in the order they were added; one removed during a
    // dispatch is not called afterwards, and none of the others is skipped.
    ListenerId addEventListener(const std::string& eventName, Listener fn);
    bool removeEventListener(ListenerId id);
    void removeEventListeners();

private:
    friend class SceneManager;
    struct Entry {
        ListenerId id;
        std::string name;
        std::shared_ptr<Listener> fn;
        bool removed = false;
    };
    void dispatch(const SceneEvent& e);

    std::shared_ptr<Group> view_;
    std::string sceneName_;
    std::vector<Entry> listeners_;
    ListenerId nextId_ = 1;
    int depth_ = 0;
};

using ScenePtr = std::shared_ptr<Scene>;

}  // namespace platform
