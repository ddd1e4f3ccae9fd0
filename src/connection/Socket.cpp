/*
 * Keeps one connection going: connect() starts asynchronous attempts with retries, success starts
 * a repeating poll timer, and each poll takes what the TCP layer has read and passes complete
 * lines to the handler. A close by the peer leads back into attempts, reported as signals instead
 * of callbacks. generation_ ties these paths together: the callback of an attempt carries the
 * number it was started with and does nothing once another connect, reconnection or disconnect has
 * raised it.
 */
#include "connection/Socket.h"

#include "core/helper.h"
#include "core/helper/errorReport.h"
#include "platform/net/TcpSocket.h"
#include "platform/runtime/Runtime.h"

namespace connection {

namespace debug = core::helper::debugHelper;

Socket::Socket(SocketOptions options, LineHandler onLine, SignalHandler onSignal)
    : options_(std::move(options)),
      onLine_(std::move(onLine)),
      onSignal_(std::move(onSignal)),
      tag_("socket." + core::helper::generateId()) {}

Socket::~Socket() {
    ++generation_;
    if (handle_) handle_->close();
    if (platform::Runtime::exists()) {
        core::timer().cancel(tag_);
        core::timer().cancel(tag_ + ".retry");
    }
}

void Socket::connect(std::string session, std::string url, int port, Callback onConnect, Callback onFail) {
    debug::print("connecting to " + url + " " + std::to_string(port));
    stopPolling();
    stopAttempts();
    if (handle_) handle_->close();
    session_ = std::move(session);
    url_ = std::move(url);
    port_ = port;
    onConnect_ = std::move(onConnect);
    onFail_ = std::move(onFail);
    attempt(Mode::Connect, 0, generation_);
}

void Socket::stopAttempts() {
    // An attempt already under way is not withdrawn here; its callback finds the number changed
    // and returns.
    ++generation_;
    core::timer().cancel(tag_ + ".retry");
}

void Socket::attempt(Mode mode, int attemptNumber, std::uint64_t generation) {
    // Created once and reused by later attempts, so a null handle_ means no connection was ever
    // tried; call() and reconnect() rely on that.
    if (!handle_) handle_ = platform::TcpSocket::create();
    platform::SocketConnectOptions o;
    o.host = url_;
    o.port = static_cast<std::uint16_t>(port_);
    o.timeoutMs = options_.connectTimeoutMs;
    o.tls.enabled = options_.sslEnabled;
    o.tls.caFile = options_.caFile;
    const double startedAt = platform::Runtime::current().nowMs();
    handle_->connect(o, [this, mode, attemptNumber, generation, startedAt](bool ok, const std::string& error) {
        if (generation != generation_) return;
        if (ok) return connected(mode);
        debug::print("connection attempt failed: " + error);
        failed(mode, attemptNumber, generation, startedAt);
    });
}

void Socket::failed(Mode mode, int attemptNumber, std::uint64_t generation, double startedAt) {
    const int limit = mode == Mode::Connect ? CONNECT_RETRY_LIMIT : RECONNECT_RETRY_LIMIT;
    // Counting starts at 0, so a limit of 3 gives four attempts: 0, 1 and 2 schedule another one,
    // 3 gives up.
    if (attemptNumber >= limit) {
        if (mode == Mode::Connect) {
            if (onFail_) onFail_();
        } else if (onSignal_) {
            onSignal_(SocketSignal::Disconnect);
        }
        return;
    }
    // Attempts start RETRY_DELAY apart, however long the failed one took.
    const double elapsed = platform::Runtime::current().nowMs() - startedAt;
    // A failure after 300 ms waits another 700; one after 5000 ms would give -4000, so the next
    // attempt is due at once.
    const double delay = std::max(0.0, RETRY_DELAY - elapsed);
    core::timer().performWithDelay(
        delay,
        [this, mode, attemptNumber, generation](const platform::TimerEvent&) {
            if (generation != generation_) return;
            attempt(mode, attemptNumber + 1, generation);
        },
        tag_ + ".retry");
}

void Socket::connected(Mode mode) {
    everConnected_ = true;
    // A partial line of the previous connection must not be joined to the first line of this one.
    buffer_.clear();
    // Signalled before polling starts, so the owner has resumed before it sees a line of the new
    // connection.
    if (mode == Mode::Reconnect && onSignal_) onSignal_(SocketSignal::Reconnected);
    startPolling();
    if (mode == Mode::Connect && onConnect_) onConnect_();
}

void Socket::startPolling() {
    stopPolling();
    polling_ = true;
    pollTimer_ = core::timer().performWithDelay(
        options_.receiveInterval, [this](const platform::TimerEvent&) { poll(); }, 0, tag_);
}

void Socket::stopPolling() {
    polling_ = false;
    if (pollTimer_ && platform::Runtime::exists()) core::timer().cancel(tag_);
    pollTimer_.reset();
}

void Socket::poll() {
    if (!polling_ || !handle_) return;
    const platform::ReadResult r = handle_->receiveLine();
    switch (r.status) {
    case platform::ReadStatus::Line: {
        // Counts what earlier timeouts left in buffer_ too: 1048576 bytes in total still pass, one
        // more drops the connection.
        if (buffer_.size() + r.text.size() > MAX_LINE_BYTES) return lineTooLong(buffer_.size() + r.text.size());
        // Moved out before the handler runs, since the handler may itself connect or disconnect
        // this socket.
        std::string line = std::move(buffer_);
        buffer_.clear();
        line += r.text;
        if (onLine_) onLine_(line);
        break;
    }
    case platform::ReadStatus::Timeout:
        // Checked before appending, so a peer that never ends its line cannot grow the buffer past
        // the limit.
        if (buffer_.size() + r.text.size() > MAX_LINE_BYTES) return lineTooLong(buffer_.size() + r.text.size());
        buffer_ += r.text;
        break;
    case platform::ReadStatus::Closed:
        stopPolling();
        debug::print("connection closed");
        autoReconnect();
        break;
    }
}

// The peer is not speaking the protocol: drop the connection as if it had closed it.
void Socket::lineTooLong(std::size_t bytes) {
    stopPolling();
    buffer_.clear();
    buffer_.shrink_to_fit();
    handle_->close();
    core::helper::errorReport::logError("Socket line too long",
                                        nlohmann::json{{"url", url_}, {"port", port_}, {"bytes", bytes},
                                                       {"limit", MAX_LINE_BYTES}});
    debug::print("connection closed");
    autoReconnect();
}

void Socket::autoReconnect() {
    debug::print("auto reconnect triggered");
    if (onSignal_) onSignal_(SocketSignal::Reconnecting);
    stopAttempts();
    handle_->close();
    // In this mode success and final failure are told by signals; the callbacks of the last
    // connect() are not run again.
    attempt(Mode::Reconnect, 0, generation_);
}

void Socket::disconnect() {
    stopAttempts();
    if (!everConnected_ && !handle_) return;
    debug::print("disconnect on " + url_ + " " + std::to_string(port_));
    stopPolling();
    if (handle_) handle_->close();
}

void Socket::reconnect(Callback onSuccess, Callback onFail) {
    if (!handle_) return;  // never connected: neither callback
    disconnect();
    // connect() takes its arguments by value, so the stored address is copied before it is
    // assigned again.
    connect(session_, url_, port_, std::move(onSuccess), std::move(onFail));
}

void Socket::call(const nlohmann::json& envelope) {
    if (!handle_) {
        core::helper::errorReport::logError("Trying to make a server call before connection is established!",
                                            debug::redact(envelope));
        return;
    }
    // dump() without an indent gives a single line, with line breaks inside strings escaped.
    handle_->send(envelope.dump());
}

bool Socket::isConnected() const { return handle_ && handle_->isConnected(); }

}  // namespace connection
