#pragma once
// The one named-event bus of the client (the global `globalEvent`). Listeners of a name run in the
// order they were added; a listener removed during a pass is not called if its turn has not come,
// and no other listener of that pass is skipped.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform {
class DisplayObject;
}

namespace core {

class GlobalEvent {
public:
    // The sender as other objects see it (for a view, the display object itself); may be null.
    using Sender = std::shared_ptr<platform::DisplayObject>;
    using Listener = std::function<void(const Sender& sender, const nlohmann::json& eventArgs)>;
    using Remover = std::function<void()>;

    static GlobalEvent& instance();

    // Appends `listener` to the list of `name`; the remover takes it out again (and drops the list
    // when it becomes empty). Calling the remover twice, or after clear(), does nothing.
    Remover addListener(const std::string& name, Listener listener);
    void sendEvent(const std::string& name, const Sender& sender = nullptr,
                   const nlohmann::json& eventArgs = nullptr);
    // Drops every listener of every name.
    void clear();

    bool hasListeners(const std::string& name) const { return listeners_.count(name) != 0; }

private:
    struct Entry {
        std::uint64_t id;
        Listener listener;
        bool removed = false;
    };
    void removeListener(const std::string& name, std::uint64_t id);

    std::map<std::string, std::vector<std::shared_ptr<Entry>>> listeners_;
    std::uint64_t nextId_ = 0;
};

// The bus of the client.
inline GlobalEvent& globalEvent() { return GlobalEvent::instance(); }

}  // namespace core
