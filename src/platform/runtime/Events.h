#pragma once
// The platform's event dispatcher: named events with a JSON payload. Listeners run in the order
// they were added; removing one during a dispatch never skips another of that pass, and a listener
// removed before its turn is not called. A listener returning true stops the dispatch.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform {

// Event names used by the platform layer itself.
namespace event {
inline constexpr const char* ENTER_FRAME = "enterFrame";        // data: {time, frame}
inline constexpr const char* SYSTEM = "system";                 // data: {type: applicationStart|applicationSuspend|applicationResume|applicationExit}
inline constexpr const char* MEMORY_WARNING = "memoryWarning";  // data: {}
inline constexpr const char* UNHANDLED_ERROR = "unhandledError";// data: {errorMessage, stackTrace}
inline constexpr const char* KEY = "key";                       // data: {keyName, phase: down|up}
inline constexpr const char* MOUSE_WHEEL = "mouseWheel";        // data: {x, y, scrollX, scrollY}
inline constexpr const char* NOTIFICATION = "notification";     // data: {type: remoteRegistration|remote, token?, ...}
}  // namespace event

struct Event {
    std::string name;
    nlohmann::json data = nlohmann::json::object();
};

class EventDispatcher {
public:
    using ListenerId = std::uint64_t;
    using Listener = std::function<bool(const Event&)>;

    ListenerId addEventListener(const std::string& name, Listener fn);
    void removeEventListener(ListenerId id);
    void removeAllListeners(const std::string& name);
    // Dispatches inside the runtime guard; returns true when a listener handled the event.
    bool dispatchEvent(const Event& e);
    bool hasListeners(const std::string& name) const;

private:
    friend class Runtime;
    void clear();  // drops every listener (runtime shutdown)
    // Shared so that a listener running while another is added stays where it is.
    struct Entry { ListenerId id; std::string name; std::shared_ptr<Listener> fn; bool removed = false; };
    void compact();
    std::vector<Entry> entries_;
    ListenerId nextId_ = 1;
    int depth_ = 0;
};

}  // namespace platform
