// Fuzzes the handling of a JSON-RPC answer body: whatever arrives, exactly one callback runs.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "connection/JsonRpc.h"

// The handlers share one counter, read right after handleAnswer returns, so a callback deferred
// past that point would count as missing.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string body(reinterpret_cast<const char*>(data), size);
    int calls = 0;
    connection::CallOptions options;
    // Dumping walks the whole value and throws on invalid UTF-8, so a malformed string handed over
    // ends the run too.
    options.onSuccess = [&](const nlohmann::json& result) {
        ++calls;
        (void)result.dump();
    };
    options.onError = [&](const nlohmann::json& response) {
        ++calls;
        (void)response.dump();
    };
    options.onConnectionError = [&] { ++calls; };
    connection::JsonRpc::handleAnswer(false, body, options);
    // 0 means the answer was dropped, 2 that, say, success and error both ran.
    if (calls != 1) std::abort();
    return 0;
}
