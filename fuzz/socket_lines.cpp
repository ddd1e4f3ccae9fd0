// Fuzzes the socket line reader: the input arrives in chunks (each byte 0x00 ends a chunk) and is
// framed into lines as the socket does; each line goes to the message layer. Checks that the
// lines delivered and the partial line left are exactly the input without its carriage returns.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "connection/Server.h"
#include "FuzzSupport.h"
#include "platform/net/TcpSocket.h"
#include "platform/runtime/Runtime.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::quietRuntime();
    connection::Server server;
    std::string inbox, partial, delivered, expected;
    auto drain = [&](bool connected) {
        for (;;) {
            platform::ReadResult r = platform::TcpSocket::takeLine(inbox, connected);
            if (r.status == platform::ReadStatus::Closed) return;
            if (r.status == platform::ReadStatus::Timeout) {
                partial += r.text;
                if (inbox.empty()) return;
                continue;
            }
            const std::string line = partial + r.text;
            partial.clear();
            delivered += line + "\n";
            server.handleLine(line);
        }
    };
    std::size_t start = 0;
    for (std::size_t i = 0; i <= size; ++i) {
        if (i < size && data[i] != 0) continue;
        const std::string chunk(reinterpret_cast<const char*>(data) + start, i - start);
        inbox += chunk;
        for (char c : chunk)
            if (c != '\r') expected.push_back(c);
        drain(true);
        start = i + 1;
    }
    drain(false);
    if (delivered + partial != expected) std::abort();
    return 0;
}
