#pragma once
// A TCP connection with optional TLS, on standalone Asio. Everything is asynchronous and driven by
// polling: the runtime polls the shared I/O context once per frame (and receiveLine() polls it
// too), so connect callbacks and reads happen on the loop thread and never block it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

struct TlsOptions {
    bool enabled = false;
    std::string caFile;  // trusted CA certificates (PEM); empty: the system store
};

struct SocketConnectOptions {
    std::string host;    // a host name or an address; with TLS also the name the certificate must show
    std::uint16_t port = 0;
    double timeoutMs = 5000;  // name resolution, TCP connect and TLS handshake together
    TlsOptions tls;
};

enum class ReadStatus {
    Line,     // `text` is one complete line, without its line feed and carriage returns
    Timeout,  // no complete line yet; `text` holds the bytes of a partial line (maybe none)
    Closed,   // the peer closed the connection or it was lost (or it was never open)
};

struct ReadResult {
    ReadStatus status = ReadStatus::Timeout;
    std::string text;
};

struct TcpConnection;

class TcpSocket : public std::enable_shared_from_this<TcpSocket> {
public:
    // Bytes read ahead of the reader; beyond them reading waits until receiveLine() took some, so
    // that a peer that floods the connection fills the kernel's buffers, not ours.
    static constexpr std::size_t READ_AHEAD_BYTES = 256u << 10;
    // Ready network handlers one poll runs at most; the rest wait for the next poll.
    static constexpr int MAX_HANDLERS_PER_POLL = 256;

    // ok false: `error` says why (refused, timed out, handshake or certificate failure).
    using ConnectFn = std::function<void(bool ok, const std::string& error)>;

    static std::shared_ptr<TcpSocket> create();
    ~TcpSocket();
    TcpSocket(const TcpSocket&) = delete;
    TcpSocket& operator=(const TcpSocket&) = delete;

    // Starts connecting; `done` runs from a later poll, exactly once, unless close() comes first.
    void connect(SocketConnectOptions options, ConnectFn done);
    // One complete line when there is one; never waits.
    ReadResult receiveLine();
    // The framing of receiveLine(): takes the first complete line out of `inbox`, else all of its
    // bytes as a partial line; Closed once the connection is gone and nothing is left.
    static ReadResult takeLine(std::string& inbox, bool connected);
    // Queues the text for writing; false when the socket is not connected.
    bool send(std::string_view text);
    // Closes at once; pending callbacks are dropped.
    void close();
    bool isConnected() const;

    // Runs the ready handlers of the shared I/O context (at most MAX_HANDLERS_PER_POLL); the frame
    // hook calls it.
    static void pollAll();

private:
    TcpSocket();
    void startReading();
    void writeNext(const std::shared_ptr<TcpConnection>& connection);
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
