#pragma once
// Reacts to the status events of the push socket and the combat socket: the reconnecting box while
// the combat socket reconnects, the no-connection screen when a socket gives up, and in "dev" builds
// an orange warning dot for a push reconnect or a resent request.
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/application/Controller.h"
#include "platform/display/DisplayObject.h"

namespace connection {
class Server;
class SocketObserverTable;
}  // namespace connection

namespace game::controller {

class Network : public core::application::Controller {
public:
    static constexpr const char* STATUS_EVENTS[] = {"disconnect", "reconnected", "reconnecting", "timeout"};
    static constexpr const char* RECONNECTING_OVERLAY = "event.network.ReconnectingOverlay";
    static constexpr double DOT_FADE_IN_MS = 250, DOT_FADE_OUT_MS = 1000, DOT_FADE_OUT_DELAY_MS = 1000;
    static constexpr double DOT_SIZE = 12;

    explicit Network(core::application::ModelTablePtr models);
    ~Network() override;

    // Detach from the connection held so far in that role, then hear the four status events of
    // the new one.
    void setPushServer(connection::Server& server);
    void setCombatServer(connection::Server& server);
    void setMessageTimeout();

    void onDisconnect();
    void onReconnected(const nlohmann::json& payload);
    void onReconnecting(const nlohmann::json& payload);
    void onTimeout(const nlohmann::json& payload);

    bool isReconnecting() const { return reconnecting_; }
    // The warning dot while it shows.
    platform::DisplayObjectPtr getWarningDot() const { return dot_; }

private:
    void attach(connection::Server*& held, connection::Server& server);
    bool isPush(const nlohmann::json& payload) const;

    connection::Server* push_ = nullptr;
    connection::Server* combat_ = nullptr;
    std::shared_ptr<connection::SocketObserverTable> observer_;
    bool reconnecting_ = false;
    platform::DisplayObjectPtr dot_;
    std::string dotTag_;
};

}  // namespace game::controller
