#pragma once
// One TCP connection (optionally in TLS) of the message layer: connect with retries, automatic
// reconnection after the server closed it, one line read per poll, writes of JSON text. Polls run
// on a repeating timer of the tagged timer; connection attempts are asynchronous, so onConnect and
// onFail always come from the loop, never from within connect().
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/TaggedTimer.h"

namespace platform {
class TcpSocket;
}

namespace connection {

struct SocketOptions {
    double receiveInterval = 100;  // ms between polls
    bool sslEnabled = false;       // TLS with certificate and host-name verification
    std::string caFile;            // trusted CA certificates; empty: the system store
    double connectTimeoutMs = 5000;
};

enum class SocketSignal { Reconnecting, Reconnected, Disconnect };

class Socket {
public:
    static constexpr int CONNECT_RETRY_LIMIT = 3;
    static constexpr int RECONNECT_RETRY_LIMIT = 3;
    static constexpr double RETRY_DELAY = 1000;
    // A server line longer than this closes the connection like a server close.
    static constexpr std::size_t MAX_LINE_BYTES = 1u << 20;

    using LineHandler = std::function<void(const std::string& line)>;
    using SignalHandler = std::function<void(SocketSignal signal)>;
    using Callback = std::function<void()>;

    Socket(SocketOptions options, LineHandler onLine, SignalHandler onSignal);
    ~Socket();
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    void connect(std::string session, std::string url, int port, Callback onConnect = {}, Callback onFail = {});
    void disconnect();
    // Only after an earlier connect: disconnects and connects again with the stored address.
    void reconnect(Callback onSuccess = {}, Callback onFail = {});
    // Writes the envelope's JSON text; before the first connect it is reported instead.
    void call(const nlohmann::json& envelope);

    bool isConnected() const;
    void setTls(bool sslEnabled, std::string caFile) {
        options_.sslEnabled = sslEnabled;
        options_.caFile = std::move(caFile);
    }
    bool everConnected() const { return everConnected_; }
    const std::string& session() const { return session_; }
    const std::string& url() const { return url_; }
    int port() const { return port_; }
    const SocketOptions& options() const { return options_; }

private:
    enum class Mode { Connect, Reconnect };
    void attempt(Mode mode, int attemptNumber, std::uint64_t generation);
    void connected(Mode mode);
    void failed(Mode mode, int attemptNumber, std::uint64_t generation, double startedAt);
    void poll();
    void startPolling();
    void stopPolling();
    void autoReconnect();
    void stopAttempts();
    void lineTooLong(std::size_t bytes);

    SocketOptions options_;
    LineHandler onLine_;
    SignalHandler onSignal_;
    std::string session_, url_;
    int port_ = 0;
    Callback onConnect_, onFail_;
    std::shared_ptr<platform::TcpSocket> handle_;
    std::string buffer_;
    std::string tag_;  // timers of this socket
    std::uint64_t generation_ = 0;  // each connect, reconnect and disconnect starts a new one
    bool everConnected_ = false;
    bool polling_ = false;
    std::optional<core::TaggedTimer::TimerId> pollTimer_;
};

}  // namespace connection
