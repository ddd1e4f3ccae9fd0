#pragma once
// The local stand-in for the combat and push socket servers: the envelope protocol (requests and
// acknowledgements, one JSON object per line towards the client), over TCP or TLS on loopback,
// served from a thread of its own. Test controls drop, delay, duplicate or withhold
// acknowledgements and events, and close connections.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

namespace devserver {

struct SocketServerOptions {
    std::uint16_t port = 0;  // 0: any free port
    // Certificate chain and key (PEM) for TLS; absent: plain TCP.
    std::optional<std::filesystem::path> certFile, keyFile;
    // Events that the client does not acknowledge are sent again this often; 0: never.
    int resendIntervalMs = 0;
    // How long a handled request id is known again (SocketServer::REPEAT_WINDOW when absent).
    std::optional<std::chrono::milliseconds> repeatWindow;
};

// Events the server sends in answer to a client request: (event name, payload) pairs.
using SocketEvents = std::vector<std::pair<std::string, nlohmann::json>>;
// A handler of a client request method: given `data.params` and `data.session`.
using SocketMethod = std::function<SocketEvents(const nlohmann::json& params, const std::string& session)>;

class SocketServer {
public:
    // Requests and acknowledgements kept for requests() and acknowledgements(): the latest ones.
    static constexpr std::size_t MAX_KEPT = 1000;
    // The client's own window for repeated messages.
    static constexpr std::chrono::milliseconds REPEAT_WINDOW{20000};

    explicit SocketServer(SocketServerOptions options = {});
    ~SocketServer();
    SocketServer(const SocketServer&) = delete;
    SocketServer& operator=(const SocketServer&) = delete;

    bool start();
    void stop();
    std::uint16_t port() const { return port_; }

    // Adds or replaces the handler of a request method; its events follow the acknowledgement.
    void addMethod(const std::string& name, SocketMethod method);
    // Within a handler: the message id of the request it answers.
    static const std::string& currentRequestId();

    // Sends an event to every open connection; returns its message id (made up when not given).
    std::string sendEvent(const std::string& event, const nlohmann::json& data, std::string id = {});
    // Sends an event only to the open connections whose requests carried that client session.
    std::string sendEventTo(const std::string& clientSession, const std::string& event, const nlohmann::json& data);
    // Writes a raw line (a line feed is added) to every open connection.
    void sendLine(const std::string& line);
    // Writes bytes as they are (no line feed), to test lines that arrive in pieces.
    void sendRaw(const std::string& bytes);
    // Closes every open connection from the server side.
    void closeConnections();
    // While on, a new connection is closed as soon as it is accepted (a refused connect).
    void refuseConnections(bool on);

    // Test controls of the acknowledgements of client requests.
    void dropAcknowledgements(int count);   // the next `count` requests get none
    void setAcknowledgementDelay(int ms);   // each acknowledgement waits this long
    void withholdAcknowledgements(bool on); // none until acknowledge(id) or turned off
    void acknowledge(const std::string& id);
    // Each acknowledgement is written twice.
    void duplicateAcknowledgements(bool on);
    // Each event is written twice in a row.
    void duplicateEvents(bool on);

    // What arrived: every request envelope (resends included), in order; the last MAX_KEPT.
    std::vector<nlohmann::json> requests() const;
    std::vector<std::string> requestIdsOf(const std::string& method) const;
    // The ids of the requests handed to their handler, in order: a request read again within
    // REPEAT_WINDOW (a resend) is acknowledged but handled once, and so is a client session's
    // latest request however late it comes again (a client has one request out at a time and
    // resends it until acknowledged). The last MAX_KEPT.
    std::vector<std::string> dispatchedIdsOf(const std::string& method) const;
    // The ids the client acknowledged, in order (repeats included).
    std::vector<std::string> acknowledgements() const;
    int acceptedConnections() const;
    int openConnections() const;

private:
    struct Session;
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::uint16_t port_ = 0;
};

}  // namespace devserver
