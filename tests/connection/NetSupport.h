#pragma once
// Driving the manual-clock runtime while the devserver answers from its own threads.
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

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

}  // namespace nettest
