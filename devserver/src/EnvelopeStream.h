#pragma once
// Splits the client's byte stream, JSON objects written back to back with nothing between them,
// into the text of each object, and decodes one object into an envelope. Blanks between objects
// are skipped; any other byte outside an object is refused, as is an object too long or too deep.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace devserver {

class EnvelopeStream {
public:
    // Feeds bytes; returns the objects completed by them, in order.
    std::vector<std::string> feed(std::string_view bytes);
    // Refuses objects longer or deeper than these (a client that never closes its object).
    static constexpr std::size_t MAX_OBJECT = 1 << 20;
    static constexpr int MAX_DEPTH = 256;
    // Objects and stray bytes refused so far; the server closes a connection once it refused one.
    int refused() const { return refused_; }

private:
    void refuse();
    std::string current_;
    int depth_ = 0;
    bool inString_ = false;
    bool escape_ = false;
    int refused_ = 0;
};

// One envelope from the client: a request (`method`, `session`, `params` from `data`) or an
// acknowledgement.
struct ClientEnvelope {
    std::string id;
    bool isAcknowledge = false;
    nlohmann::json envelope;  // the whole decoded object
    std::string method, session;
    nlohmann::json params = nlohmann::json::object();
};

// The envelope in the text, or nothing with `error` saying why (not JSON, no string id, a type
// other than "request" and "acknowledge", members of the wrong kind). Never throws.
std::optional<ClientEnvelope> decodeEnvelope(const std::string& text, std::string* error = nullptr);

}  // namespace devserver
