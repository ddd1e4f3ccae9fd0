// Fuzzes the socket message layer's handling of server lines: each input line is one envelope
// (or garbage); a byte 0x01 moves the clock past the duplicate window, and a byte 0x02 stands for
// the id of the request waiting for its acknowledgement, so that acknowledgements can meet it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "connection/Server.h"
#include "FuzzSupport.h"
#include "platform/runtime/Runtime.h"

namespace {

struct Observer : connection::SocketObserver {
    bool onSocketEvent(const std::string& operation, const nlohmann::json& payload) override {
        (void)payload.dump();
        return operation.size() % 2 == 0;  // some operations "missing"
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::Runtime& runtime = fuzzsupport::quietRuntime();
    auto observer = std::make_shared<Observer>();
    connection::Server server;
    for (const char* e : {"init", "action", "error", "startCombat", "a", "ab", ""}) server.on(e, observer);
    // A request outstanding and one waiting behind it, for acknowledgements to meet.
    server.call("get");
    server.call("playCard", nlohmann::json{{"cardIndex", 1}});
    std::string line;
    int acknowledged = 0;
    for (std::size_t i = 0; i <= size; ++i) {
        const char c = i < size ? static_cast<char>(data[i]) : '\n';
        if (c == '\x01') {
            runtime.advance(20001);
        } else if (c == '\x02') {
            line += server.outstandingId().value_or("none");
        } else if (c == '\n') {
            const auto before = server.outstandingId();
            server.handleLine(line);
            if (before && server.outstandingId() != before) ++acknowledged;
            line.clear();
        } else if (c != '\r') {
            line.push_back(c);
        }
    }
    if (acknowledged > 2) std::abort();  // two requests were made, so at most two acknowledgements count
    return 0;
}
