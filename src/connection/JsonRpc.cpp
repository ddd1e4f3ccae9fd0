/*
 * Builds a JSON-RPC 2.0 request, sends it over HTTP and sorts the outcome into the caller's
 * callbacks. A call numbers and serialises the request, fills in missing callbacks and gives the
 * transport a handler. That handler passes the response to handleAnswer, which picks the callback
 * and returns a reason only for a transport failure or a refused body; the reason is what leads to
 * the logged warning.
 */
#include "connection/JsonRpc.h"

#include "core/helper/debugHelper.h"
#include "core/helper/errorReport.h"
#include "platform/net/Http.h"
#include "platform/runtime/BoundedJson.h"

namespace connection {

namespace debug = core::helper::debugHelper;

nlohmann::json JsonRpc::buildRequest(std::int64_t id, const std::string& method, const std::string& session,
                                     const std::optional<nlohmann::json>& params) {
    nlohmann::json request = {{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"session", session}};
    // Absent params leave the member out, while params that hold a JSON null are still sent as
    // null.
    if (params) request["params"] = *params;
    return request;
}

void JsonRpc::fillDefaults(CallOptions& options) {
    if (!options.onSuccess) options.onSuccess = [](const nlohmann::json&) {};
    if (!options.onError) options.onError = [](const nlohmann::json& response) { debug::printTable(response); };
    // onConnectionError stays empty: a caller without one is not told of a transport failure.
}

namespace {

nlohmann::json optionsRecord(const CallOptions& options) {
    nlohmann::json record = nlohmann::json::object();
    if (options.params) record["params"] = *options.params;
    // A function has no JSON form, so the record only tells whether one was given.
    record["onConnectionError"] = static_cast<bool>(options.onConnectionError);
    return record;
}

}  // namespace

std::optional<std::string> JsonRpc::handleAnswer(bool transportFailed, const std::string& body,
                                                 const CallOptions& options, const std::string& failure) {
    if (transportFailed) {
        debug::print("Network error! " + failure);
        debug::printTable(optionsRecord(options));
        if (options.onConnectionError) options.onConnectionError();
        return failure;
    }
    std::string refused;
    auto decoded = platform::json::parseBounded(body, {.maxBytes = MAX_ANSWER_BYTES}, &refused);
    if (!decoded) {
        debug::print("Answer refused: " + refused);
        if (options.onConnectionError) options.onConnectionError();
        return "answer refused: " + refused;
    }
    nlohmann::json& response = *decoded;
    // Only the JSON boolean true counts: an answer with 1 or "true", or one that is an array, goes
    // to onError. The contains test comes first because operator[] would insert a missing member.
    const bool success = response.is_object() && response.contains("success") && response["success"] == true;
    if (success) {
        static const nlohmann::json none;
        const auto it = response.find("result");
        if (options.onSuccess) options.onSuccess(it != response.end() ? *it : none);
        return std::nullopt;
    }
    if (options.onError) options.onError(response);
    // An answer that reports an error did arrive, so no reason is returned and no network warning
    // is logged.
    return std::nullopt;
}

void JsonRpc::call(const std::string& method, const std::string& session, CallOptions options, bool isGet) {
    // The id is the counter before it is raised, so the first call of an object carries 0. A call
    // that later fails has still used up its id.
    const nlohmann::json request = buildRequest(counter_, method, session, options.params);
    ++counter_;
    std::string body = request.dump();
    debug::print(method);
    debug::printTable(options.params ? *options.params : nlohmann::json::object());
    fillDefaults(options);

    platform::HttpRequest http;
    http.method = isGet ? "GET" : "POST";
    http.url = url_;
    http.headers = {{"Content-Type", CONTENT_TYPE}};
    http.body = std::move(body);
    http.timeoutMs = timeoutMs_;
    http.caFile = caFile_;
    http.maxBodyBytes = MAX_ANSWER_BYTES;
    // The handler owns the options and a copy of the method and does not capture this, so a late
    // response does not need the JsonRpc object.
    platform::http().request(std::move(http), [options = std::move(options), method](const platform::HttpResponse& r) {
        const auto failure = handleAnswer(r.isError, r.body, options, r.errorMessage);
        if (failure && method != "Error.log")
            core::helper::errorReport::logWarning("Network error!", {{"method", method}, {"reason", *failure}});
    });
}

}  // namespace connection
