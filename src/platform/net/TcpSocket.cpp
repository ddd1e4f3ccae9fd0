#include "platform/net/TcpSocket.h"

#include <deque>

#include <asio.hpp>
#include <asio/ssl.hpp>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include "platform/runtime/Runtime.h"

namespace platform {
namespace {

asio::io_context& ioContext() {
    static asio::io_context io;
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

struct TcpSocket::Impl {
    using Tls = asio::ssl::stream<asio::ip::tcp::socket>;

    // Every attempt has its own generation; handlers of an older one do nothing.
    std::uint64_t generation = 0;
    std::unique_ptr<asio::ip::tcp::socket> plain;
    std::unique_ptr<asio::ssl::context> context;
    std::unique_ptr<Tls> tls;
    std::unique_ptr<asio::ip::tcp::resolver> resolver;
    std::unique_ptr<asio::steady_timer> timer;
    bool connected = false;
    bool closed = true;
    std::string inbox;
    char readBuffer[4096];
    std::deque<std::string> outbox;
    bool writing = false;

    asio::ip::tcp::socket& lowest() { return tls ? tls->next_layer() : *plain; }

    void reset() {
        ++generation;
        asio::error_code ec;
        if (timer) timer->cancel();
        if (resolver) resolver->cancel();
        if (tls) tls->next_layer().close(ec);
        if (plain) plain->close(ec);
        tls.reset();
        plain.reset();
        context.reset();
        resolver.reset();
        timer.reset();
        connected = false;
        closed = true;
        inbox.clear();
        outbox.clear();
        writing = false;
    }
};

std::shared_ptr<TcpSocket> TcpSocket::create() { return std::shared_ptr<TcpSocket>(new TcpSocket()); }

TcpSocket::TcpSocket() : impl_(std::make_unique<Impl>()) { ioContext(); }

TcpSocket::~TcpSocket() { impl_->reset(); }

void TcpSocket::pollAll() {
    auto& io = ioContext();
    io.restart();
    io.poll();
}

void TcpSocket::connect(SocketConnectOptions options, ConnectFn done) {
    ensurePolled();
    Impl& m = *impl_;
    m.reset();
    m.closed = false;
    const std::uint64_t gen = m.generation;
    auto& io = ioContext();
    std::weak_ptr<TcpSocket> weak = weak_from_this();
    auto shared = std::make_shared<ConnectFn>(std::move(done));

    // Finishes this attempt once: success or the first failure.
    auto finish = [weak, gen, shared](bool ok, const std::string& error) {
        auto self = weak.lock();
        if (!self || self->impl_->generation != gen || !*shared) return;
        Impl& im = *self->impl_;
        if (im.timer) im.timer->cancel();
        ConnectFn fn = std::move(*shared);
        *shared = nullptr;
        if (ok) {
            im.connected = true;
        } else {
            im.reset();
        }
        deliver([&] { fn(ok, error); });
        if (ok) self->startReading(gen);
    };

    if (options.tls.enabled) {
        m.context = std::make_unique<asio::ssl::context>(asio::ssl::context::tls_client);
        m.context->set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 |
                               asio::ssl::context::no_sslv3 | asio::ssl::context::no_tlsv1 |
                               asio::ssl::context::no_tlsv1_1);
        asio::error_code ec;
        if (options.tls.caFile.empty())
            m.context->set_default_verify_paths(ec);
        else
            m.context->load_verify_file(options.tls.caFile, ec);
        if (ec) {
            const std::string why = "cannot load trusted certificates: " + ec.message();
            asio::post(io, [finish, why] { finish(false, why); });
            return;
        }
        m.context->set_verify_mode(asio::ssl::verify_peer);
        m.tls = std::make_unique<Impl::Tls>(io, *m.context);
        SSL* ssl = m.tls->native_handle();
        X509_VERIFY_PARAM* param = SSL_get0_param(ssl);
        X509_VERIFY_PARAM_set_hostflags(param, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
        if (isIpAddress(options.host)) {
            X509_VERIFY_PARAM_set1_ip_asc(param, options.host.c_str());
        } else {
            X509_VERIFY_PARAM_set1_host(param, options.host.c_str(), 0);
            SSL_set_tlsext_host_name(ssl, options.host.c_str());
        }
    } else {
        m.plain = std::make_unique<asio::ip::tcp::socket>(io);
    }

    m.timer = std::make_unique<asio::steady_timer>(io);
    m.timer->expires_after(std::chrono::milliseconds(static_cast<long long>(options.timeoutMs)));
    m.timer->async_wait([finish](const asio::error_code& ec) {
        if (!ec) finish(false, "connection timed out");
    });

    m.resolver = std::make_unique<asio::ip::tcp::resolver>(io);
    const bool useTls = options.tls.enabled;
    m.resolver->async_resolve(
        options.host, std::to_string(options.port),
        [weak, gen, finish, useTls](const asio::error_code& ec, asio::ip::tcp::resolver::results_type results) {
            auto self = weak.lock();
            if (!self || self->impl_->generation != gen) return;
            if (ec) return finish(false, "cannot resolve host: " + ec.message());
            asio::async_connect(self->impl_->lowest(), results,
                                [weak, gen, finish, useTls](const asio::error_code& ec2, const asio::ip::tcp::endpoint&) {
                                    auto s = weak.lock();
                                    if (!s || s->impl_->generation != gen) return;
                                    if (ec2) return finish(false, ec2.message());
                                    asio::error_code ignored;
                                    s->impl_->lowest().set_option(asio::ip::tcp::no_delay(true), ignored);
                                    if (!useTls) return finish(true, {});
                                    s->impl_->tls->async_handshake(
                                        asio::ssl::stream_base::client, [weak, gen, finish](const asio::error_code& ec3) {
                                            auto s2 = weak.lock();
                                            if (!s2 || s2->impl_->generation != gen) return;
                                            if (ec3) return finish(false, "TLS handshake failed: " + ec3.message());
                                            finish(true, {});
                                        });
                                });
        });
}

void TcpSocket::startReading(std::uint64_t gen) {
    Impl& m = *impl_;
    if (m.generation != gen || !m.connected) return;
    std::weak_ptr<TcpSocket> weak = weak_from_this();
    auto handler = [weak, gen](const asio::error_code& ec, std::size_t n) {
        auto self = weak.lock();
        if (!self || self->impl_->generation != gen) return;
        Impl& im = *self->impl_;
        if (n > 0) im.inbox.append(im.readBuffer, n);
        if (ec) {
            // End of stream or a lost connection: the rest of the inbox can still be read.
            im.connected = false;
            return;
        }
        self->startReading(gen);
    };
    if (m.tls)
        m.tls->async_read_some(asio::buffer(m.readBuffer), handler);
    else
        m.plain->async_read_some(asio::buffer(m.readBuffer), handler);
}

ReadResult TcpSocket::receiveLine() {
    pollAll();
    Impl& m = *impl_;
    ReadResult r;
    const auto lf = m.inbox.find('\n');
    if (lf != std::string::npos) {
        r.status = ReadStatus::Line;
        r.text = m.inbox.substr(0, lf);
        m.inbox.erase(0, lf + 1);
        std::erase(r.text, '\r');
        return r;
    }
    if (!m.connected && m.inbox.empty()) {
        r.status = ReadStatus::Closed;
        return r;
    }
    r.status = ReadStatus::Timeout;
    r.text = std::move(m.inbox);
    m.inbox.clear();
    std::erase(r.text, '\r');
    return r;
}

bool TcpSocket::send(std::string_view text) {
    Impl& m = *impl_;
    if (!m.connected) return false;
    m.outbox.emplace_back(text);
    writeNext(m.generation);
    return true;
}

void TcpSocket::writeNext(std::uint64_t gen) {
    Impl& m = *impl_;
    if (m.writing || m.outbox.empty() || m.generation != gen || !m.connected) return;
    m.writing = true;
    std::weak_ptr<TcpSocket> weak = weak_from_this();
    auto handler = [weak, gen](const asio::error_code& ec, std::size_t) {
        auto self = weak.lock();
        if (!self || self->impl_->generation != gen) return;
        Impl& im = *self->impl_;
        im.writing = false;
        if (!im.outbox.empty()) im.outbox.pop_front();
        if (ec) {
            // A write on a lost connection fails without notice; the read side reports the loss.
            im.outbox.clear();
            return;
        }
        self->writeNext(gen);
    };
    if (m.tls)
        asio::async_write(*m.tls, asio::buffer(m.outbox.front()), handler);
    else
        asio::async_write(*m.plain, asio::buffer(m.outbox.front()), handler);
}

void TcpSocket::close() { impl_->reset(); }

bool TcpSocket::isConnected() const { return impl_->connected; }

}  // namespace platform
