#pragma once
// The message layer over one socket: request and acknowledge envelopes, one outstanding request at
// a time with a waiting queue behind it, resending every 2000 ms until acknowledged, suppression of
// repeated server messages for 20000 ms, and delivery of server events and local status events to
// one observer per event name.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "connection/Socket.h"
#include "connection/SocketObserver.h"
#include "core/Queue.h"
#include "core/TaggedTimer.h"

namespace connection {

struct ServerOptions {
    double receiveInterval = 100;
    bool sslEnabled = false;
    std::string caFile;
    double connectTimeoutMs = 5000;
};

class Server {
public:
    static constexpr double RESEND_INTERVAL = 2000;
    static constexpr double RECEIVED_WINDOW = 20000;

    using Callback = Socket::Callback;

    explicit Server(ServerOptions options = {});
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // A new connection: the outstanding request, the waiting queue and the received ids of the
    // earlier one are dropped. onConnect runs once polling has begun, onFail after the last retry.
    void connect(std::string session, std::string url, int port, Callback onConnect = {}, Callback onFail = {});
    // Stops polling and closes; the outstanding request and the waiting queue stay.
    void disconnect();
    // Only after an earlier connect; keeps the outstanding request, which is resent on the new
    // connection.
    void reconnect(Callback onSuccess = {}, Callback onFail = {});
    // Sends now when no request is outstanding, else queues; returns the message id.
    std::string call(const std::string& method, std::optional<nlohmann::json> params = std::nullopt);
    // Drops the outstanding request (the queue stays) and sends "authenticate".
    void authenticate();

    void on(const std::string& eventName, const std::shared_ptr<SocketObserver>& observer);
    void remove(const std::string& eventName, const std::shared_ptr<SocketObserver>& observer);
    const std::string& getServerId() const { return serverId_; }
    // TLS for later connects (the start-up sets it from the build configuration and --ca-file).
    void setTls(bool sslEnabled, std::string caFile) { socket_.setTls(sslEnabled, std::move(caFile)); }

    // The address of the last connect.
    const std::string& url() const { return socket_.url(); }
    int port() const { return socket_.port(); }

    // One line from the server (the socket's poll hands them over; public for the parsers' tests).
    void handleLine(const std::string& line);

    // State, for the network controller and tests.
    std::optional<std::string> outstandingId() const;
    bool hasWaiting() const { return !waiting_.empty(); }
    bool isResendPaused() const { return resendPaused_; }
    // Told the message id of each request the server acknowledged (one listener; empty: none).
    void setAcknowledgeListener(std::function<void(const std::string& id)> listener) {
        acknowledgeListener_ = std::move(listener);
    }

private:
    struct Outstanding {
        std::string id;
        nlohmann::json envelope;
    };
    std::string makeMessageId(const std::string& method, const std::optional<nlohmann::json>& params);
    void send(std::string id, nlohmann::json envelope);
    void dropOutstanding();
    void resetState();
    void onAcknowledge(const std::string& id);
    void onSignal(SocketSignal signal);
    void dispatch(const std::string& eventName, const nlohmann::json& payload);
    void bindRuntime();

    ServerOptions options_;
    std::string serverId_;
    std::string resendTag_, receivedTag_;
    Socket socket_;
    std::map<std::string, std::weak_ptr<SocketObserver>> observers_;
    std::optional<Outstanding> outstanding_;
    core::Queue<std::pair<std::string, nlohmann::json>> waiting_;
    std::map<std::string, core::TaggedTimer::TimerId> received_;
    bool resendPaused_ = false;
    std::uint64_t messageCounter_ = 0;
    std::uint64_t destroyListener_ = 0;
    std::string boundMark_;
    std::function<void(const std::string& id)> acknowledgeListener_;
};

// The combat connection (read every 100 ms) and the push connection (every 400 ms), one each for
// the run; TLS follows sslEnabled of the build configuration at first use. Both are made together
// at the first use of either and live until endServers(), which the program calls after its
// applications and before its engine: nothing of them is left to static destruction.
Server& combat();
Server& push();
// Closes and ends both connections (their sockets with them); the next use makes new ones.
void endServers();

}  // namespace connection
