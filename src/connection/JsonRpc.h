#pragma once
// The JSON-RPC call client: one object per connection, with its own URL and request counter.
// Each call is one HTTP request; its outcome arrives through at most one of the callbacks, on the
// loop thread.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace connection {

// What a caller gives with each call; missing callbacks get the defaults when the call is made.
struct CallOptions {
    // Becomes the request's `params`; absent: no `params` member.
    std::optional<nlohmann::json> params;
    // With the answer's `result` (null when the answer has none), when `success` is true.
    std::function<void(const nlohmann::json& result)> onSuccess;
    // With the whole decoded answer when `success` is not true; default: written to the debug output.
    std::function<void(const nlohmann::json& response)> onError;
    // Transport failure or a body that is not JSON; default: nothing.
    std::function<void()> onConnectionError;
};

class JsonRpc {
public:
    static constexpr const char* CONTENT_TYPE = "application/x-www-form-urlencoded";
    // A longer answer is refused as a transport failure.
    static constexpr std::size_t MAX_ANSWER_BYTES = 16u << 20;

    void setUrl(std::string url) { url_ = std::move(url); }
    const std::string& getUrl() const { return url_; }
    // The transport's own time limit for one call (0: none).
    void setTimeout(double ms) { timeoutMs_ = ms; }
    // Trusted CA certificates for https URLs; empty: the system store.
    void setCaFile(std::string path) { caFile_ = std::move(path); }

    // Sends one request and returns at once. isGet sends it as GET (the look-up document). A
    // transport failure is also reported as the warning "Network error!" with the method and the
    // reason (except for "Error.log" itself, which would report its own failure for ever).
    void call(const std::string& method, const std::string& session, CallOptions options, bool isGet = false);

    // The id the next call will carry.
    std::int64_t nextId() const { return counter_; }

    // The request body of one call (without counting it).
    static nlohmann::json buildRequest(std::int64_t id, const std::string& method, const std::string& session,
                                       const std::optional<nlohmann::json>& params);
    // Hands one outcome to the options' callbacks: a transport failure (with the transport's
    // reason), or the body that arrived. A body too large, too deeply nested or not JSON counts as
    // a transport failure; the reason of a transport failure is returned.
    static std::optional<std::string> handleAnswer(bool transportFailed, const std::string& body,
                                                   const CallOptions& options, const std::string& failure = {});
    static void fillDefaults(CallOptions& options);

private:
    std::string url_;
    std::string caFile_;
    std::int64_t counter_ = 0;
    double timeoutMs_ = 30000;
};

}  // namespace connection
