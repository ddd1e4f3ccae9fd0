/*
 * Listeners sit in one vector in the order they were added. Removal only marks an entry; compact()
 * erases marked ones once no dispatch is running, since dispatches can nest and depth_ counts
 * them.
 */
#include "platform/runtime/Events.h"

#include <algorithm>

#include "platform/runtime/Runtime.h"

namespace platform {

EventDispatcher::ListenerId EventDispatcher::addEventListener(const std::string& name, Listener fn) {
    const ListenerId id = nextId_++;
    // An empty function is not stored, yet its id is used up, so removing that id later does
    // nothing.
    if (fn) entries_.push_back(Entry{id, name, std::make_shared<Listener>(std::move(fn))});
    return id;
}

void EventDispatcher::removeEventListener(ListenerId id) {
    for (Entry& e : entries_)
        if (e.id == id) e.removed = true;
    compact();
}

void EventDispatcher::removeAllListeners(const std::string& name) {
    for (Entry& e : entries_)
        if (e.name == name) e.removed = true;
    compact();
}

void EventDispatcher::compact() {
    if (depth_ > 0) return;  // a dispatch walks entries_ by index
    std::erase_if(entries_, [](const Entry& e) { return e.removed; });
}

void EventDispatcher::clear() {
    std::vector<Entry> old;
    old.swap(entries_);
    // `old` dies here, after entries_ is already empty for anyone its listeners reach
}

bool EventDispatcher::dispatchEvent(const Event& e) {
    struct Depth {
        EventDispatcher& d;
        explicit Depth(EventDispatcher& d) : d(d) { ++d.depth_; }
        ~Depth() { if (--d.depth_ == 0) d.compact(); }
    } depth(*this);
    bool handled = false;
    const std::size_t n = entries_.size();  // listeners added during the dispatch wait for the next
    for (std::size_t i = 0; i < n && !handled; ++i) {
        if (entries_[i].removed || entries_[i].name != e.name) continue;
        // Keeps the function alive and in place if the listener adds others and the vector
        // reallocates.
        const std::shared_ptr<Listener> fn = entries_[i].fn;
        // Under the guard a throwing listener counts as not handling the event and the next one
        // runs; without a runtime the exception reaches the caller.
        if (Runtime::exists())
            Runtime::current().guarded([&] { handled = (*fn)(e); }, e.name.c_str());
        else
            handled = (*fn)(e);
    }
    return handled;
}

bool EventDispatcher::hasListeners(const std::string& name) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return !e.removed && e.name == name; });
}

}  // namespace platform
