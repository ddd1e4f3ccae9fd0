/*
 * Stores a scene's listeners and calls those whose name matches the event. Removal during a
 * dispatch only marks an entry. The outermost dispatch erases marked entries as it ends, so
 * positions hold while listeners run.
 */
#include "platform/scene/Scene.h"

#include <algorithm>

namespace platform {

Scene::~Scene() = default;

Scene::ListenerId Scene::addEventListener(const std::string& eventName, Listener fn) {
    const ListenerId id = nextId_++;
    listeners_.push_back(Entry{id, eventName, std::make_shared<Listener>(std::move(fn))});
    return id;
}

bool Scene::removeEventListener(ListenerId id) {
    for (auto& e : listeners_) {
        if (e.id == id && !e.removed) {
            e.removed = true;
            if (depth_ == 0) std::erase_if(listeners_, [](const Entry& x) { return x.removed; });
            return true;
        }
    }
    return false;
}

void Scene::removeEventListeners() {
    for (auto& e : listeners_) e.removed = true;
    if (depth_ == 0) listeners_.clear();
}

void Scene::dispatch(const SceneEvent& e) {
    // Keep this scene alive while its listeners run (one of them may drop the last reference).
    auto self = weak_from_this().lock();
    ++depth_;
    // Listeners added while this dispatch runs lie past n and wait for a later one.
    const std::size_t n = listeners_.size();
    // Declared after self, so its destructor runs before the scene can be released, and also when
    // a listener throws.
    struct Leave {
        Scene& s;
        ~Leave() {
            if (--s.depth_ == 0) std::erase_if(s.listeners_, [](const Entry& x) { return x.removed; });
        }
    } leave{*this};
    for (std::size_t i = 0; i < n && i < listeners_.size(); ++i) {
        if (listeners_[i].removed || listeners_[i].name != e.name) continue;
        auto fn = listeners_[i].fn;
        (*fn)(e);
    }
}

}  // namespace platform
