/*
 * Delivers each event over a copy of the name's list of shared entries, so callbacks may add or
 * remove listeners meanwhile; the removed mark is how a running pass learns of a removal.
 */
#include "core/GlobalEvent.h"

#include <algorithm>

namespace core {

GlobalEvent& GlobalEvent::instance() {
    static GlobalEvent bus;
    return bus;
}

GlobalEvent::Remover GlobalEvent::addListener(const std::string& name, Listener listener) {
    // Ids are not reused, so a late remover cannot hit a newer listener of the same name.
    auto id = ++nextId_;
    listeners_[name].push_back(std::make_shared<Entry>(Entry{id, std::move(listener)}));
    return [this, name, id] { removeListener(name, id); };
}

void GlobalEvent::removeListener(const std::string& name, std::uint64_t id) {
    auto it = listeners_.find(name);
    if (it == listeners_.end()) return;
    std::erase_if(it->second, [id](const std::shared_ptr<Entry>& e) {
        if (e->id != id) return false;
        e->removed = true;
        return true;
    });
    if (it->second.empty()) listeners_.erase(it);
}

void GlobalEvent::sendEvent(const std::string& name, const Sender& sender, const nlohmann::json& eventArgs) {
    auto it = listeners_.find(name);
    if (it == listeners_.end()) return;
    // A listener added during the pass is not in this copy and first hears the next event.
    const auto pass = it->second;
    for (const auto& e : pass)
        if (!e->removed && e->listener) e->listener(sender, eventArgs);
}

void GlobalEvent::clear() {
    for (auto& [name, list] : listeners_)
        for (auto& e : list) e->removed = true;
    listeners_.clear();
}

}  // namespace core
