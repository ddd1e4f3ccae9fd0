#include "platform/net/TcpSocket.h"

#include <deque>

#include <asio.hpp>
#include <asio/ssl.hpp>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include "platform/runtime/Runtime.h"

namespace platform {
namespace {

// The I/O context the sockets share. Every TcpSocket holds it, and a poll holds it while it runs,
// so it ends after the last socket, never before one (nor with the program's statics); the next
// socket makes a new one.
std::weak_ptr<asio::io_context>& liveContext() {
    static std::weak_ptr<asio::io_context> live;
    return live;
}

std::shared_ptr<asio::io_context> sharedContext() {
    auto io = liveContext().lock();
    if (!io) {
        io = std::make_shared<asio::io_context>();
        liveContext() = io;
    }
    return io;
}

// A frame hook on the current runtime that polls the I/O context; made once per runtime.
void ensurePolled() {
    static Runtime* bound = nullptr;
    static std::string mark;
    static std::uint64_t serial = 0;
    if (!Runtime::exists()) return;
    Runtime& rt = Runtime::current();
    if (bound == &rt && rt.events().hasListeners(mark)) return;
    bound = &rt;
    mark = "platform.TcpSocket.bound." + std::to_string(++serial);
    rt.events().addEventListener(mark, [](const Event&) { return false; });
    rt.addFrameHook(-100, [](double) { TcpSocket::pollAll(); });
}

template <class F>
void deliver(F&& fn) {
    if (Runtime::exists())
        Runtime::current().guarded(std::forward<F>(fn), "socket callback");
    else
        fn();
}

bool isIpAddress(const std::string& host) {
    asio::error_code ec;
    asio::ip::make_address(host, ec);
    return !ec;
}

}  // namespace

// One connection attempt and what it carries. Pending handlers hold it, so nothing they touch
// (the stream, the buffers being written or read) goes away before they have run.
struct TcpConnection {
    using Tls = asio::ssl::stream<asio::ip::tcp::socket>;

    explicit TcpConnection(asio::io_context& io) : resolver(io), timer(io) {}
    std::unique_ptr<asio::ssl::context> context;  // before the stream: it outlives it
    std::unique_ptr<Tls> tls;
    std::unique_ptr<asio::ip::tcp::socket> plain;
    asio::ip::tcp::resolver resolver;
    asio::steady_timer timer;
    char readBuffer[16384];
    std::deque<std::string> outbox;
    bool writing = false;

    asio::ip::tcp::socket& lowest() { return tls ? tls->next_layer() : *plain; }
    void close() {
        asio::error_code ec;
        timer.cancel();
        resolver.cancel();
        lowest().close(ec);
        outbox.clear();  // the buffer in flight, if any, stays until its handler ran
    }
};

struct TcpSocket::Impl {
    // Before the connection, so that it outlives it.
    std::shared_ptr<asio::io_context> io = sharedContext();
    std::shared_ptr<TcpConnection> conn;  // the current attempt or connection; none when closed
    bool connected = false;
    bool reading = false;  // a read is pending
    std::string inbox;

    void reset() {
        if (conn) conn->close();
        conn.reset();
        connected = false;
        reading = false;
        inbox.clear();
    }
};

std::shared_ptr<TcpSocket> TcpSocket::create() { return std::shared_ptr<TcpSocket>(new TcpSocket()); }

TcpSocket::TcpSocket() : impl_(std::make_unique<Impl>()) {}

// The connection closes first; the handlers it still has pending are dropped with the context
// when this was its last socket, or run aborted at the next poll.
TcpSocket::~TcpSocket() { impl_->reset(); }

void TcpSocket::pollAll() {
    // A handler may end the last socket: the context stays until the poll is over.
    const auto io = liveContext().lock();
    if (!io) return;
    io->restart();
    for (int i = 0; i < MAX_HANDLERS_PER_POLL && io->poll_one() > 0; ++i) {
    }
}

void TcpSocket::connect(SocketConnectOptions options, ConnectFn done) {
    ensurePolled();
    Impl& m = *impl_;
    m.reset();
    asio::io_context& io = *m.io;
    auto c = std::make_shared<TcpConnection>(io);
    m.conn = c;
    std::weak_ptr<TcpSocket> weak = weak_from_this();
    auto shared = std::make_shared<ConnectFn>(std::move(done));

    // Finishes this attempt once: success or the first failure.
    auto finish = [weak, c, shared](bool ok, const std::string& error) {
        auto self = weak.lock();
        if (!self || self->impl_->conn != c || !*shared) return;
        Impl& im = *self->impl_;
        c->timer.cancel();
        ConnectFn fn = std::move(*shared);
        *shared = nullptr;
        if (ok)
            im.connected = true;
        else
            im.reset();
        deliver([&] { fn(ok, error); });
        if (ok && im.conn == c) self->startReading();
    };

    if (options.tls.enabled) {
        c->context = std::make_unique<asio::ssl::context>(asio::ssl::context::tls_client);
        c->context->set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 |
                                asio::ssl::context::no_sslv3 | asio::ssl::context::no_tlsv1 |
                                asio::ssl::context::no_tlsv1_1);
        asio::error_code ec;
        if (options.tls.caFile.empty())
            c->context->set_default_verify_paths(ec);
        else
            c->context->load_verify_file(options.tls.caFile, ec);
        // The stream takes the context's verification settings when it is made.
        c->context->set_verify_mode(asio::ssl::verify_peer);
        c->tls = std::make_unique<TcpConnection::Tls>(io, *c->context);
        c->tls->set_verify_mode(asio::ssl::verify_peer);
        if (ec) {
            const std::string why = "cannot load trusted certificates: " + ec.message();
            asio::post(io, [finish, why] { finish(false, why); });
            return;
        }
        SSL* ssl = c->tls->native_handle();
        X509_VERIFY_PARAM* param = SSL_get0_param(ssl);
        X509_VERIFY_PARAM_set_hostflags(param, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
        if (isIpAddress(options.host)) {
            X509_VERIFY_PARAM_set1_ip_asc(param, options.host.c_str());
        } else {
            X509_VERIFY_PARAM_set1_host(param, options.host.c_str(), 0);
            SSL_set_tlsext_host_name(ssl, options.host.c_str());
        }
    } else {
        c->plain = std::make_unique<asio::ip::tcp::socket>(io);
    }

    c->timer.expires_after(std::chrono::milliseconds(static_cast<long long>(options.timeoutMs)));
    c->timer.async_wait([finish, c](const asio::error_code& ec) {
        if (!ec) finish(false, "connection timed out");
    });

    const bool useTls = options.tls.enabled;
    c->resolver.async_resolve(
        options.host, std::to_string(options.port),
        [c, finish, useTls](const asio::error_code& ec, asio::ip::tcp::resolver::results_type results) {
            if (ec) return finish(false, "cannot resolve host: " + ec.message());
            asio::async_connect(c->lowest(), results, [c, finish, useTls](const asio::error_code& ec2, const asio::ip::tcp::endpoint&) {
                if (ec2) return finish(false, ec2.message());
                asio::error_code ignored;
                c->lowest().set_option(asio::ip::tcp::no_delay(true), ignored);
                if (!useTls) return finish(true, {});
                c->tls->async_handshake(asio::ssl::stream_base::client, [c, finish](const asio::error_code& ec3) {
                    if (ec3) return finish(false, "TLS handshake failed: " + ec3.message());
                    finish(true, {});
                });
            });
        });
}

void TcpSocket::startReading() {
    Impl& m = *impl_;
    if (!m.conn || !m.connected || m.reading || m.inbox.size() >= READ_AHEAD_BYTES) return;
    m.reading = true;
    std::shared_ptr<TcpConnection> c = m.conn;
    std::weak_ptr<TcpSocket> weak = weak_from_this();
    auto handler = [weak, c](const asio::error_code& ec, std::size_t n) {
        auto self = weak.lock();
        if (!self || self->impl_->conn != c) return;
        Impl& im = *self->impl_;
        im.reading = false;
        if (n > 0) im.inbox.append(c->readBuffer, n);
        if (ec) {
            // End of stream or a lost connection: the rest of the inbox can still be read.
            im.connected = false;
            return;
        }
        self->startReading();  // unless the inbox is full: then receiveLine() resumes it
    };
    if (c->tls)
        c->tls->async_read_some(asio::buffer(c->readBuffer), handler);
    else
        c->plain->async_read_some(asio::buffer(c->readBuffer), handler);
}

ReadResult TcpSocket::takeLine(std::string& inbox, bool connected) {
    ReadResult r;
    const auto lf = inbox.find('\n');
    if (lf != std::string::npos) {
        r.status = ReadStatus::Line;
        r.text = inbox.substr(0, lf);
        inbox.erase(0, lf + 1);
    } else if (!connected && inbox.empty()) {
        r.status = ReadStatus::Closed;
        return r;
    } else {
        r.status = ReadStatus::Timeout;
        r.text = std::move(inbox);
        inbox.clear();
    }
    std::erase(r.text, '\r');
    return r;
}

ReadResult TcpSocket::receiveLine() {
    pollAll();
    Impl& m = *impl_;
    ReadResult r = takeLine(m.inbox, m.connected);
    startReading();
    return r;
}

bool TcpSocket::send(std::string_view text) {
    Impl& m = *impl_;
    if (!m.connected || !m.conn) return false;
    m.conn->outbox.emplace_back(text);
    writeNext(m.conn);
    return true;
}

void TcpSocket::writeNext(const std::shared_ptr<TcpConnection>& c) {
    if (c->writing || c->outbox.empty()) return;
    c->writing = true;
    // The text in flight moves into the handler, which keeps it until the write is done.
    auto text = std::make_shared<std::string>(std::move(c->outbox.front()));
    c->outbox.pop_front();
    std::weak_ptr<TcpSocket> weak = weak_from_this();
    auto handler = [weak, c, text](const asio::error_code& ec, std::size_t) {
        c->writing = false;
        if (ec) {
            // A write on a lost connection fails without notice; the read side reports the loss.
            c->outbox.clear();
            return;
        }
        auto self = weak.lock();
        if (self && self->impl_->conn == c) self->writeNext(c);
    };
    if (c->tls)
        asio::async_write(*c->tls, asio::buffer(*text), handler);
    else
        asio::async_write(*c->plain, asio::buffer(*text), handler);
}

void TcpSocket::close() { impl_->reset(); }

bool TcpSocket::isConnected() const { return impl_->connected; }

}  // namespace platform
