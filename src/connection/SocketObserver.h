#pragma once
// An object that hears the events of a socket connection. For the event named E it offers the
// operation "on" followed by E with its first letter upper-cased ("startCombat": "onStartCombat").
#include <functional>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

namespace connection {

class SocketObserver {
public:
    virtual ~SocketObserver() = default;
    // Runs `operation` with the event's payload; false when the observer has no such operation.
    virtual bool onSocketEvent(const std::string& operation, const nlohmann::json& payload) = 0;
};

// An observer whose operations are a table of functions by operation name.
class SocketObserverTable : public SocketObserver {
public:
    using Operation = std::function<void(const nlohmann::json& payload)>;
    std::map<std::string, Operation> operations;

    bool onSocketEvent(const std::string& operation, const nlohmann::json& payload) override {
        auto it = operations.find(operation);
        if (it == operations.end() || !it->second) return false;
        it->second(payload);
        return true;
    }
};

}  // namespace connection
