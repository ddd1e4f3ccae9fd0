// Fuzzes the devserver's reading of the client's stream: the input arrives in chunks (each byte
// 0x00 ends a chunk); every object the stream completes is decoded as an envelope. Neither may
// throw, and a decoded request is one the server can answer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "EnvelopeStream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    devserver::EnvelopeStream stream;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= size; ++i) {
        if (i < size && data[i] != 0) continue;
        const std::string_view chunk(reinterpret_cast<const char*>(data) + start, i - start);
        for (const auto& text : stream.feed(chunk)) {
            if (text.size() > devserver::EnvelopeStream::MAX_OBJECT) std::abort();
            std::string why;
            const auto e = devserver::decodeEnvelope(text, &why);
            if (!e) {
                if (why.empty()) std::abort();
                continue;
            }
            if (!e->isAcknowledge && !e->params.is_structured()) std::abort();
            (void)nlohmann::json({{"id", e->id}, {"type", "acknowledge"}}).dump();
        }
        start = i + 1;
    }
    return 0;
}
