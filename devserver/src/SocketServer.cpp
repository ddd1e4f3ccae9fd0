/*
 * Runs a line-based envelope server on one io thread: accept() starts a session for each
 * connection, and the session reads bytes, cuts them into envelopes and passes each to handle(),
 * which acknowledges it and runs the method's handler. Events and acknowledgements leave through a
 * queue in each session, and events stay on record there until the client acknowledges them.
 * Sessions are touched on the io thread, so public calls that reach a connection post their work
 * there, while flags, handlers and records are shared under one mutex. start() has to succeed
 * before posted work runs, and stop() joins the thread.
 */
#include "SocketServer.h"

#include <atomic>
#include <chrono>
#include <map>
#include <deque>
#include <future>
#include <random>
#include <set>

#include <asio.hpp>
#include <asio/ssl.hpp>

#include "EnvelopeStream.h"

namespace devserver {

using asio::ip::tcp;

namespace {

// Keeps the most recent records only.
template <class T>
void keep(std::deque<T>& records, T record) {
    records.push_back(std::move(record));
    while (records.size() > SocketServer::MAX_KEPT) records.pop_front();
}

}  // namespace

// Pending asio operations capture a shared_ptr to the session, so it outlives its removal from
// Impl::sessions until the last completion handler has run. It must therefore be created by
// make_shared, or shared_from_this() throws.
struct SocketServer::Session : std::enable_shared_from_this<SocketServer::Session> {
    using Tls = asio::ssl::stream<tcp::socket>;

    Impl& server;
    std::unique_ptr<tcp::socket> plain;
    std::unique_ptr<Tls> tls;
    asio::steady_timer resendTimer;
    EnvelopeStream stream;
    char buffer[4096];
    // The front element is the buffer of the write in progress and must stay in place until that
    // write completes. Appending to a deque leaves references to its elements valid, so new lines
    // may be queued meanwhile.
    std::deque<std::string> outbox;
    bool writing = false;
    // With TLS this turns true only after the handshake, so no event is sent into an unfinished
    // one.
    bool open = false;
    std::map<std::string, std::string> unacknowledged;  // event id -> line
    std::string clientSession;  // of the latest request

    Session(Impl& s, asio::io_context& io);
    tcp::socket& lowest() { return tls ? tls->next_layer() : *plain; }
    void begin();
    void read();
    void write(std::string line);
    void writeNext();
    void close();
    void handle(const std::string& text);
    void armResend();
};

struct SocketServer::Impl {
    SocketServerOptions options;
    asio::io_context io;
    // Keeps io.run() from returning while no operation is pending; stop() resets it so that the
    // thread can end.
    std::optional<asio::executor_work_guard<asio::io_context::executor_type>> work;
    tcp::acceptor acceptor{io};
    std::unique_ptr<asio::ssl::context> tlsContext;
    std::thread thread;
    std::set<std::shared_ptr<Session>> sessions;  // io thread only

    mutable std::mutex mutex;  // guards everything below
    std::map<std::string, SocketMethod> methods;
    std::deque<nlohmann::json> requests;
    std::deque<std::string> acknowledgements;
    // Requests dispatched, by "<client session> <id>", with when; a repeat within the window is
    // acknowledged again but not dispatched again (the client resends until acknowledged).
    std::map<std::string, std::chrono::steady_clock::time_point> dispatchedAt;
    std::map<std::string, std::string> latestDispatched;  // client session: id of its latest request
    std::deque<std::pair<std::string, std::string>> dispatched;  // method, id
    int accepted = 0;
    int dropAcks = 0;
    int ackDelayMs = 0;
    bool withhold = false;
    bool duplicate = false;
    bool duplicateAcks = false;
    bool refusing = false;
    // Atomic because sendEvent() counts on the caller's thread while handle() counts on the io
    // thread; both draw from it, so made-up ids do not collide.
    std::atomic<std::uint64_t> counter{0};

    // Each completion starts the next accept, so one is outstanding at a time. An error ends the
    // chain, which is how closing the acceptor in stop() finishes it.
    void accept() {
        auto session = std::make_shared<Session>(*this, io);
        acceptor.async_accept(session->lowest(), [this, session](const asio::error_code& ec) {
            if (ec) return;  // closed
            bool refuse;
            {
                std::lock_guard lock(mutex);
                refuse = refusing;
                if (!refuse) ++accepted;
            }
            if (refuse) {
                asio::error_code ignored;
                session->lowest().close(ignored);
                accept();
                return;
            }
            sessions.insert(session);
            session->begin();
            accept();
        });
    }

    std::string line(const std::string& id, const std::string& event, const nlohmann::json& data) {
        return nlohmann::json{{"id", id}, {"type", "request"}, {"data", {{"event", event}, {"data", data}}}}.dump();
    }

    // io thread; to every connection, or to those of one client session.
    void sendEventNow(const std::string& id, const std::string& text, const std::optional<std::string>& to = std::nullopt) {
        // The flag is copied so that the mutex is not held during the writes. The loop may walk
        // the set directly because asio never runs a completion handler inside the call that
        // starts the operation, so no close() can erase a session meanwhile.
        bool twice;
        {
            std::lock_guard lock(mutex);
            twice = duplicate;
        }
        for (const auto& s : sessions) {
            if (!s->open || (to && s->clientSession != *to)) continue;
            // Recorded even when resending is off; an event sent again under the same id replaces
            // the earlier text.
            s->unacknowledged[id] = text;
            s->write(text);
            if (twice) s->write(text);
            s->armResend();
        }
    }
};

// Exactly one of tls and plain is set, depending on whether start() loaded a certificate; lowest()
// and the read and write paths rely on that.
SocketServer::Session::Session(Impl& s, asio::io_context& io) : server(s), resendTimer(io) {
    if (s.tlsContext)
        tls = std::make_unique<Tls>(io, *s.tlsContext);
    else
        plain = std::make_unique<tcp::socket>(io);
}

void SocketServer::Session::begin() {
    if (!tls) {
        open = true;
        read();
        return;
    }
    auto self = shared_from_this();
    tls->async_handshake(asio::ssl::stream_base::server, [self](const asio::error_code& ec) {
        if (ec) return self->close();
        self->open = true;
        self->read();
        self->writeNext();
    });
}

// Bytes that arrived are handled before the error code is looked at, so lines delivered just ahead
// of a disconnect still count. The next read starts only after the loop, since it reuses the same
// buffer.
void SocketServer::Session::read() {
    auto self = shared_from_this();
    auto handler = [self](const asio::error_code& ec, std::size_t n) {
        if (n > 0)
            for (const auto& text : self->stream.feed(std::string_view(self->buffer, n))) {
                // An earlier line of the same read may have closed the session; the remaining ones
                // are then dropped.
                if (!self->open) break;
                try {
                    self->handle(text);
                } catch (const std::exception&) {
                    self->close();  // a method handler that failed on its params
                }
            }
        if (self->stream.refused() > 0) return self->close();
        if (ec || !self->open) return self->close();
        self->read();
    };
    if (tls)
        tls->async_read_some(asio::buffer(buffer), handler);
    else
        plain->async_read_some(asio::buffer(buffer), handler);
}

void SocketServer::Session::write(std::string line) {
    outbox.push_back(std::move(line) + "\n");
    writeNext();
}

// Allows one async_write at a time, as overlapping writes on a stream could mix their bytes. The
// completion handler removes the sent line and calls this again until the queue is empty.
void SocketServer::Session::writeNext() {
    if (writing || outbox.empty() || !open) return;
    writing = true;
    auto self = shared_from_this();
    auto handler = [self](const asio::error_code& ec, std::size_t) {
        self->writing = false;
        if (!self->outbox.empty()) self->outbox.pop_front();
        if (ec) return self->close();
        self->writeNext();
    };
    if (tls)
        asio::async_write(*tls, asio::buffer(outbox.front()), handler);
    else
        asio::async_write(*plain, asio::buffer(outbox.front()), handler);
}

// May be called repeatedly: once the socket is closed, only the erase remains, which does nothing
// for a session already gone. A failed TLS handshake arrives with open still false but the socket
// open, so it takes the full path.
void SocketServer::Session::close() {
    if (!open && !lowest().is_open()) {
        server.sessions.erase(shared_from_this());
        return;
    }
    open = false;
    asio::error_code ec;
    resendTimer.cancel();
    lowest().shutdown(tcp::socket::shutdown_both, ec);
    lowest().close(ec);
    server.sessions.erase(shared_from_this());
}

// Setting a new expiry cancels the wait before it, so a session has one resend running for all its
// events. With an interval of 1000 ms, an event at 0 and another at 600 are both sent again at
// 1600 if unacknowledged. Once none is left the timer is not armed again.
void SocketServer::Session::armResend() {
    if (server.options.resendIntervalMs <= 0) return;
    resendTimer.expires_after(std::chrono::milliseconds(server.options.resendIntervalMs));
    auto self = shared_from_this();
    resendTimer.async_wait([self](const asio::error_code& ec) {
        if (ec || !self->open || self->unacknowledged.empty()) return;
        for (const auto& [id, text] : self->unacknowledged) self->write(text);
        self->armResend();
    });
}

// A malformed envelope closes the connection (the protocol has no error answer); the server
// stays up for every other connection and the next one.
namespace {
// Thread-local, so currentRequestId() gives the id only on the thread that runs the handler;
// another thread reads its own empty string.
std::string& requestIdOfHandler() {
    static thread_local std::string id;
    return id;
}
}  // namespace

const std::string& SocketServer::currentRequestId() { return requestIdOfHandler(); }

// An acknowledgement only ends the resending of an event. A request is recorded, checked for being
// a repeat, acknowledged as the test controls allow, and then passed to its handler if it is new.
void SocketServer::Session::handle(const std::string& text) {
    std::string why;
    auto decoded = decodeEnvelope(text, &why);
    if (!decoded) return close();
    const std::string id = decoded->id;
    if (decoded->isAcknowledge) {
        unacknowledged.erase(id);
        std::lock_guard lock(server.mutex);
        keep(server.acknowledgements, id);
        return;
    }
    const nlohmann::json& envelope = decoded->envelope;
    const std::string method = decoded->method;
    clientSession = decoded->session;
    SocketMethod handler;
    bool sendAck = true;
    int delay = 0;
    bool twice = false;
    {
        std::lock_guard lock(server.mutex);
        keep(server.requests, envelope);
        // Withholding comes first, so requests that arrive meanwhile do not use up the dropAcks
        // count.
        if (server.withhold) {
            sendAck = false;
        } else if (server.dropAcks > 0) {
            --server.dropAcks;
            sendAck = false;
        }
        delay = server.ackDelayMs;
        twice = server.duplicateAcks;
        const auto now = std::chrono::steady_clock::now();
        const auto window = server.options.repeatWindow.value_or(REPEAT_WINDOW);
        // Old entries go before the lookup below, so an id past the window no longer counts as
        // known here. A repeat does not renew the time: with a window of 20000 ms, an id first
        // seen at 0 and repeated at 15000 is forgotten by 25000, and then only the latest id of
        // its session still marks it.
        std::erase_if(server.dispatchedAt, [now, window](const auto& e) { return now - e.second > window; });
        // Sessions are the client's words: a client that makes up new ones does not grow this.
        if (server.latestDispatched.size() >= MAX_KEPT && !server.latestDispatched.count(decoded->session))
            server.latestDispatched.erase(server.latestDispatched.begin());
        std::string& latest = server.latestDispatched[decoded->session];
        // emplace() inserts nothing when the key is present, which marks a repeat within the
        // window; comparing with the latest id catches one that comes later. The comparison must
        // precede the assignment below, or every request would look like a repeat.
        const bool repeat = !server.dispatchedAt.emplace(decoded->session + " " + id, now).second || latest == id;
        latest = id;
        auto it = server.methods.find(method);
        // For a repeat the handler stays empty, so the answer below only acknowledges. A new
        // request is recorded as dispatched even if no method of that name is registered.
        if (!repeat) {
            keep(server.dispatched, std::make_pair(method, id));
            if (it != server.methods.end()) handler = it->second;
        }
    }
    const std::string ack = nlohmann::json{{"id", id}, {"type", "acknowledge"}}.dump();
    auto self = shared_from_this();
    // Captures copies because a delayed answer runs after handle() has returned. It runs without
    // the mutex, so a handler may itself call methods that lock it, such as addMethod().
    auto answer = [self, handler, params = decoded->params, session = decoded->session, ack, sendAck, twice, id] {
        if (!self->open) return;
        if (sendAck) self->write(ack);
        if (sendAck && twice) self->write(ack);
        if (!handler) return;
        requestIdOfHandler() = id;
        auto events = handler(params, session);
        requestIdOfHandler().clear();
        for (const auto& [event, payload] : events) {
            const std::string eventId = "srv" + std::to_string(++self->server.counter);
            // No client session is given, so these events reach every open connection, not just
            // the one that asked.
            self->server.sendEventNow(eventId, self->server.line(eventId, event, payload));
        }
    };
    if (delay > 0) {
        // The timer is held by its own completion handler; without that capture it would be
        // destroyed on leaving this block and the wait cancelled.
        auto timer = std::make_shared<asio::steady_timer>(server.io, std::chrono::milliseconds(delay));
        timer->async_wait([timer, answer](const asio::error_code& ec) {
            if (!ec) answer();
        });
    } else {
        answer();
    }
}

std::vector<std::string> SocketServer::dispatchedIdsOf(const std::string& method) const {
    std::lock_guard lock(impl_->mutex);
    std::vector<std::string> ids;
    for (const auto& [m, id] : impl_->dispatched)
        if (m == method) ids.push_back(id);
    return ids;
}

SocketServer::SocketServer(SocketServerOptions options) : impl_(std::make_unique<Impl>()) {
    impl_->options = std::move(options);
}

SocketServer::~SocketServer() { stop(); }

// TLS is used only if both certificate and key are given. Returns false when either fails to load
// or the port cannot be opened, and no thread is started then.
bool SocketServer::start() {
    Impl& m = *impl_;
    if (m.options.certFile && m.options.keyFile) {
        m.tlsContext = std::make_unique<asio::ssl::context>(asio::ssl::context::tls_server);
        asio::error_code ec;
        m.tlsContext->use_certificate_chain_file(m.options.certFile->string(), ec);
        if (!ec) m.tlsContext->use_private_key_file(m.options.keyFile->string(), asio::ssl::context::pem, ec);
        if (ec) return false;
    }
    asio::error_code ec;
    const tcp::endpoint endpoint(asio::ip::address_v4::loopback(), m.options.port);
    m.acceptor.open(endpoint.protocol(), ec);
    // Lets a restarted server bind the same port while connections of the previous run linger in
    // the system.
    if (!ec) m.acceptor.set_option(tcp::acceptor::reuse_address(true), ec);
    if (!ec) m.acceptor.bind(endpoint, ec);
    if (!ec) m.acceptor.listen(asio::socket_base::max_listen_connections, ec);
    if (ec) return false;
    // Asked of the socket because option port 0 lets the system choose one.
    port_ = m.acceptor.local_endpoint().port();
    // The first accept and the work guard are in place before the thread starts, so run() finds
    // work and nothing races with it.
    m.accept();
    m.work.emplace(m.io.get_executor());
    m.thread = std::thread([&m] { m.io.run(); });
    return true;
}

// Does nothing if no thread is running. Must not be called from a handler, as the io thread cannot
// join itself. Acknowledgement timers still pending are waited for, so a long delay holds up the
// return.
void SocketServer::stop() {
    Impl& m = *impl_;
    if (!m.thread.joinable()) return;
    asio::post(m.io, [&m] {
        asio::error_code ec;
        m.acceptor.close(ec);
        // A copy, because close() erases from the original set.
        auto sessions = m.sessions;
        for (const auto& s : sessions) s->close();
        m.work.reset();
    });
    m.thread.join();
    m.sessions.clear();
}

void SocketServer::addMethod(const std::string& name, SocketMethod method) {
    std::lock_guard lock(impl_->mutex);
    impl_->methods[name] = std::move(method);
}

// Returns before the event is written; the io thread picks the receivers when it gets to the
// posted work, so a connection opened in between is included.
std::string SocketServer::sendEvent(const std::string& event, const nlohmann::json& data, std::string id) {
    if (id.empty()) id = "srv" + std::to_string(++impl_->counter);
    const std::string text = impl_->line(id, event, data);
    asio::post(impl_->io, [m = impl_.get(), id, text] { m->sendEventNow(id, text); });
    return id;
}

std::string SocketServer::sendEventTo(const std::string& clientSession, const std::string& event, const nlohmann::json& data) {
    const std::string id = "srv" + std::to_string(++impl_->counter);
    const std::string text = impl_->line(id, event, data);
    asio::post(impl_->io, [m = impl_.get(), id, text, clientSession] { m->sendEventNow(id, text, clientSession); });
    return id;
}

// Not recorded as unacknowledged, so such a line is never resent.
void SocketServer::sendLine(const std::string& line) {
    asio::post(impl_->io, [m = impl_.get(), line] {
        for (const auto& s : m->sessions)
            if (s->open) s->write(line);
    });
}

void SocketServer::sendRaw(const std::string& bytes) {
    asio::post(impl_->io, [m = impl_.get(), bytes] {
        for (const auto& s : m->sessions)
            if (s->open) {
                // Queued like any line, so the bytes cannot land in the middle of another write;
                // write() is bypassed because it would add a line feed.
                s->outbox.push_back(bytes);
                s->writeNext();
            }
    });
}

void SocketServer::closeConnections() {
    asio::post(impl_->io, [m = impl_.get()] {
        auto sessions = m->sessions;
        for (const auto& s : sessions) s->close();
    });
}

// Checked as a connection is accepted; those already open stay, and refused ones are not counted
// in acceptedConnections().
void SocketServer::refuseConnections(bool on) {
    std::lock_guard lock(impl_->mutex);
    impl_->refusing = on;
}

// Replaces what is left of an earlier count; it does not add to it.
void SocketServer::dropAcknowledgements(int count) {
    std::lock_guard lock(impl_->mutex);
    impl_->dropAcks = count;
}

void SocketServer::setAcknowledgementDelay(int ms) {
    std::lock_guard lock(impl_->mutex);
    impl_->ackDelayMs = ms;
}

void SocketServer::withholdAcknowledgements(bool on) {
    std::lock_guard lock(impl_->mutex);
    impl_->withhold = on;
}

// Goes to every open connection, whether or not a request with that id ever arrived.
void SocketServer::acknowledge(const std::string& id) {
    const std::string ack = nlohmann::json{{"id", id}, {"type", "acknowledge"}}.dump();
    asio::post(impl_->io, [m = impl_.get(), ack] {
        for (const auto& s : m->sessions)
            if (s->open) s->write(ack);
    });
}

void SocketServer::duplicateAcknowledgements(bool on) {
    std::lock_guard lock(impl_->mutex);
    impl_->duplicateAcks = on;
}

void SocketServer::duplicateEvents(bool on) {
    std::lock_guard lock(impl_->mutex);
    impl_->duplicate = on;
}

std::vector<nlohmann::json> SocketServer::requests() const {
    std::lock_guard lock(impl_->mutex);
    return {impl_->requests.begin(), impl_->requests.end()};
}

// A resent request appears once for each arrival, unlike in dispatchedIdsOf().
std::vector<std::string> SocketServer::requestIdsOf(const std::string& method) const {
    std::lock_guard lock(impl_->mutex);
    std::vector<std::string> out;
    for (const auto& r : impl_->requests)
        if (r["data"].is_object() && r["data"].value("method", "") == method) out.push_back(r["id"]);
    return out;
}

std::vector<std::string> SocketServer::acknowledgements() const {
    std::lock_guard lock(impl_->mutex);
    return {impl_->acknowledgements.begin(), impl_->acknowledgements.end()};
}

int SocketServer::acceptedConnections() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->accepted;
}

// Blocks until the io thread has counted, so it needs a running server and must not be called from
// a handler, which would wait for its own thread.
int SocketServer::openConnections() const {
    // Read on the io thread to stay consistent with it.
    std::promise<int> p;
    auto f = p.get_future();
    asio::post(impl_->io, [m = impl_.get(), &p] {
        int n = 0;
        for (const auto& s : m->sessions)
            if (s->open) ++n;
        p.set_value(n);
    });
    return f.get();
}

}  // namespace devserver
