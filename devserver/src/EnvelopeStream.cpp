/*
 * Cuts a byte stream into JSON objects by tracking brackets and strings, then checks and unpacks
 * each object's text. The splitter knows only where an object ends; whether it is valid JSON with
 * the right members is settled by decodeEnvelope.
 */
#include "EnvelopeStream.h"

#include "platform/runtime/BoundedJson.h"

namespace devserver {

// State is kept between calls, so an object may arrive in pieces: after {"a": the bytes 1}{
// complete one object and leave the next one begun.
std::vector<std::string> EnvelopeStream::feed(std::string_view bytes) {
    std::vector<std::string> out;
    for (char c : bytes) {
        if (depth_ == 0) {
            if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
            if (c != '{') {
                // Not an envelope: a client that speaks something else is refused, not ignored.
                refuse();
                continue;
            }
            current_.clear();
        }
        current_.push_back(c);
        // Brackets inside strings don't count, and an escaped quote doesn't end the string.
        if (inString_) {
            if (escape_) escape_ = false;
            else if (c == '\\') escape_ = true;
            else if (c == '"') inString_ = false;
        } else if (c == '"') {
            inString_ = true;
        } else if (c == '{' || c == '[') {
            if (++depth_ > MAX_DEPTH) {
                refuse();
                continue;
            }
        } else if (c == '}' || c == ']') {
            // Both kinds of closing bracket count alike; a mismatched pair is left for the decoder
            // to reject.
            if (--depth_ == 0) {
                out.push_back(std::move(current_));
                current_.clear();
            }
        }
        if (current_.size() > MAX_OBJECT) refuse();
    }
    return out;
}

// Drops the partial object and its memory. Reading resumes as if between objects, so the remaining
// non-blank bytes up to the next opening brace are each refused too.
void EnvelopeStream::refuse() {
    current_.clear();
    current_.shrink_to_fit();
    depth_ = 0;
    inString_ = escape_ = false;
    ++refused_;
}

std::optional<ClientEnvelope> decodeEnvelope(const std::string& text, std::string* error) {
    auto fail = [&](const char* why) -> std::optional<ClientEnvelope> {
        if (error) *error = why;
        return std::nullopt;
    };
    ClientEnvelope e;
    auto decoded = platform::json::parseBounded(text, {.maxBytes = EnvelopeStream::MAX_OBJECT});
    if (!decoded || !decoded->is_object()) return fail("no JSON object");
    e.envelope = std::move(*decoded);
    const auto& j = e.envelope;
    const auto id = j.find("id");
    if (id == j.end() || !id->is_string()) return fail("no string id");
    e.id = id->get<std::string>();
    const auto type = j.find("type");
    if (type == j.end() || !type->is_string()) return fail("no string type");
    if (*type == "acknowledge") {
        // Returns before "data" is looked at, so an acknowledgement needs only id and type.
        e.isAcknowledge = true;
        return e;
    }
    if (*type != "request") return fail("unknown type");
    const auto data = j.find("data");
    if (data == j.end() || !data->is_object()) return fail("request without data object");
    const auto method = data->find("method");
    if (method == data->end() || !method->is_string()) return fail("request without string method");
    e.method = method->get<std::string>();
    const auto session = data->find("session");
    if (session != data->end()) {
        if (!session->is_string()) return fail("session is no string");
        e.session = session->get<std::string>();
    }
    const auto params = data->find("params");
    // Missing or null params leave the default empty object.
    if (params != data->end() && !params->is_null()) {
        if (!params->is_object() && !params->is_array()) return fail("params is no record");
        e.params = *params;
    }
    return e;
}

}  // namespace devserver
