#pragma once
// One call of the game connection on behalf of a controller: the answers reach the controller only
// while it lives (they hold it weakly), and a refusal or a transport failure without a handler of
// its own is written to the debug output.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "connection/Connection.h"
#include "core/helper.h"

namespace game::controller {

template <class C>
struct ServerCall {
    std::optional<nlohmann::json> params;
    std::function<void(C& self, const nlohmann::json& result)> onSuccess;
    std::function<void(C& self, const nlohmann::json& response)> onError;
    std::function<void(C& self)> onConnectionError;
};

// The first error code of a refusal ("" when it has none).
inline std::string firstErrorCode(const nlohmann::json& response) {
    if (!response.is_object() || !response.contains("result") || !response["result"].is_object()) return "";
    const auto& result = response["result"];
    if (!result.contains("errors") || !result["errors"].is_array() || result["errors"].empty()) return "";
    const auto& first = result["errors"][0];
    return first.is_string() ? first.get<std::string>() : first.dump();
}

template <class C>
void callGame(C& self, const std::string& method, ServerCall<C> call) {
    std::weak_ptr<C> weak = std::static_pointer_cast<C>(self.shared_from_this());
    connection::CallOptions options;
    options.params = std::move(call.params);
    options.onSuccess = [weak, f = std::move(call.onSuccess)](const nlohmann::json& result) {
        if (auto s = weak.lock(); s && f) f(*s, result);
    };
    options.onError = [weak, method, f = std::move(call.onError)](const nlohmann::json& response) {
        auto s = weak.lock();
        if (s && f) f(*s, response);
        else core::helper::debug::print(method + " refused: " + firstErrorCode(response));
    };
    options.onConnectionError = [weak, method, f = std::move(call.onConnectionError)] {
        auto s = weak.lock();
        if (s && f) f(*s);
        else core::helper::debug::print(method + ": no answer");
    };
    connection::game().call(method, std::move(options));
}

}  // namespace game::controller
