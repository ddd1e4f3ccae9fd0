#pragma once
// Driving the manual-clock runtime while the devserver answers from its own threads.
#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <poll.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "core/helper/debugHelper.h"
#include "platform/runtime/Runtime.h"

namespace nettest {

// Steps the loop (without moving the clock) until `done` holds or 5 s of real time have passed.
inline bool pumpUntil(platform::Runtime& rt, const std::function<bool()>& done, double realMs = 5000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(static_cast<int>(realMs));
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        rt.step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Moves the clock `stepMs` at a time (giving the network a few real ms between steps) until
// `done` holds; false when it did not within `limitMs` of clock time or 5 s of real time.
inline bool advanceUntil(platform::Runtime& rt, const std::function<bool()>& done, double stepMs = 100,
                         double limitMs = 1500) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    double moved = 0;
    while (!done()) {
        if (moved >= limitMs || std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        rt.step();
        rt.advance(stepMs);
        moved += stepMs;
    }
    return true;
}

// Collects the debug output for the test's lifetime, in the "dev" environment.
struct DebugCapture {
    std::vector<std::string> lines;
    DebugCapture() {
        core::helper::debugHelper::setEnvironment("dev");
        core::helper::debugHelper::setSink([this](const std::string& l) { lines.push_back(l); });
    }
    ~DebugCapture() { core::helper::debugHelper::resetSink(); }
    bool contains(const std::string& text) const {
        for (const auto& l : lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
};

// A blocking loopback client of the socket server.
struct RawClient {
    int fd = -1;
    explicit RawClient(int port) {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(static_cast<std::uint16_t>(port));
        connected = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    }
    ~RawClient() { ::close(fd); }
    bool connected = false;
    void send(const std::string& text) const { ::send(fd, text.data(), text.size(), MSG_NOSIGNAL); }
    // What arrives until `until` is in it (true), the server closes (false) or the time passes
    // (false).
    bool receive(const std::string& until, std::string& got, int timeoutMs = 3000) const {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        char buffer[4096];
        while (std::chrono::steady_clock::now() < end) {
            if (!until.empty() && got.find(until) != std::string::npos) return true;
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) return false;
            got.append(buffer, static_cast<std::size_t>(n));
        }
        return false;
    }
    bool closedByServer() const {
        std::string ignored;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        char buffer[4096];
        while (std::chrono::steady_clock::now() < end) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            if (::recv(fd, buffer, sizeof buffer, 0) <= 0) return true;
        }
        return false;
    }
};

// A loopback port that nothing listens on (bound once, then closed).
inline int closedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(fd);
    return ntohs(a.sin_port);
}

// JSON text of `depth` lists inside one another, innermost `inner`.
inline std::string nestedJson(std::size_t depth, const std::string& inner = "1") {
    return std::string(depth, '[') + inner + std::string(depth, ']');
}

// Whether residentBytes() tells how much the code under test keeps.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool MEASURES_MEMORY = false;  // the sanitizer's quarantine keeps freed memory resident
#else
constexpr bool MEASURES_MEMORY = true;
#endif

// The resident memory of this process, in bytes.
inline std::size_t residentBytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<std::size_t>(resident) * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

// A loopback peer that accepts connections on a port of its own and hands each to `serve` on a
// thread of its own (blocking POSIX calls); `stopping()` tells `serve` to finish.
class RawPeer {
public:
    using Serve = std::function<void(int fd, RawPeer& peer)>;
    explicit RawPeer(Serve serve) : serve_(std::move(serve)) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(listener_, 8);
        socklen_t len = sizeof a;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] { acceptLoop(); });
    }
    ~RawPeer() {
        stopping_ = true;
        thread_.join();
        for (auto& t : served_) t.join();
        ::close(listener_);
    }
    int port() const { return port_; }
    bool stopping() const { return stopping_; }
    int accepted() const { return accepted_; }
    std::string url(const std::string& path = "/") const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

    // Writes everything unless the connection fails or the peer stops; false then.
    bool writeAll(int fd, const std::string& bytes) {
        std::size_t done = 0;
        while (done < bytes.size()) {
            pollfd p{fd, POLLOUT, 0};
            if (stopping_) return false;
            if (::poll(&p, 1, 20) <= 0) continue;
            const ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
            if (n <= 0) return false;
            done += static_cast<std::size_t>(n);
            written += static_cast<std::size_t>(n);
        }
        return true;
    }
    // Reads what the client sent until `until` is in it, the connection ends or the peer stops.
    std::string readUntil(int fd, const std::string& until) {
        std::string got;
        char buffer[4096];
        while (!stopping_ && got.find(until) == std::string::npos) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            got.append(buffer, static_cast<std::size_t>(n));
        }
        return got;
    }
    // Waits until the client closed the connection (or the peer stops).
    void waitForClose(int fd) {
        char buffer[4096];
        while (!stopping_) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            if (::recv(fd, buffer, sizeof buffer, 0) <= 0) return;
        }
    }

    std::atomic<std::size_t> written{0};  // bytes sent to clients so far

private:
    void acceptLoop() {
        while (!stopping_) {
            pollfd p{listener_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            const int fd = ::accept(listener_, nullptr, nullptr);
            if (fd < 0) continue;
            ++accepted_;
            served_.emplace_back([this, fd] {
                serve_(fd, *this);
                ::close(fd);
            });
        }
    }
    Serve serve_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<int> accepted_{0};
    std::thread thread_;
    std::vector<std::thread> served_;
};

}  // namespace nettest
