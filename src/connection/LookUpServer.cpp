/*
 * Builds the address of the look-up document from the configuration, fetches it through the
 * JSON-RPC client and writes the lobby URL and default world back into the same configuration. The
 * work on the answer sits in the handlers that answerOptions makes, so the configuration changes
 * only once a usable answer has arrived, and before the caller's callback runs.
 */
#include "connection/LookUpServer.h"

#include <cmath>
#include <cstdint>
#include <optional>

#include "core/helper/debugHelper.h"

namespace connection {

namespace {

// A world is a whole number (as the servers write it) or a non-empty text; false, a missing member or
// anything else means the player chooses a world.
std::optional<nlohmann::json> worldOf(const nlohmann::json& value) {
    if (value.is_number_integer()) return value;
    if (value.is_number_float()) {
        const double d = value.get<double>();
        // A float passes only when it holds a whole number: 3.0 becomes 3, while 2.5 is ignored.
        // The bound is 2 to the power 53, up to which a double holds every whole number exactly;
        // it also keeps the cast within the range of int64.
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) <= 9007199254740992.0)
            return nlohmann::json(static_cast<std::int64_t>(d));
    }
    if (value.is_string() && !value.get<std::string>().empty()) return value;
    if (!value.is_boolean() && !value.is_null()) core::helper::debugHelper::print("Look-up default world ignored: " + value.dump());
    return std::nullopt;
}

}  // namespace

std::string LookUpServer::getLookUpServerUrl() const {
    // With "base/", "dev" and "1.2" this gives "base/dev_1.2.json"; the base must bring its own
    // trailing slash.
    return config_->lookUpServerUrl + config_->environment + "_" + config_->version + ".json";
}

void LookUpServer::requestServerUrl(std::function<void(const std::string& url)> callback,
                                    std::function<void(const nlohmann::json& response)> onError,
                                    std::function<void()> onConnectionError) {
    server.setUrl(getLookUpServerUrl());
    server.call("", "", answerOptions(std::move(callback), std::move(onError), std::move(onConnectionError)), true);
}

CallOptions LookUpServer::answerOptions(std::function<void(const std::string& url)> callback,
                                        std::function<void(const nlohmann::json& response)> onError,
                                        std::function<void()> onConnectionError) {
    CallOptions options;
    GameConfig* config = config_;
    // onConnectionError is copied because it is moved into the options further down. Holding the
    // configuration's pointer instead of this means that the configuration must outlive the
    // request.
    options.onSuccess = [config, callback = std::move(callback), onConnectionError](const nlohmann::json& result) {
        const auto url = result.is_object() ? result.find("url") : result.end();
        if (!result.is_object() || url == result.end() || !url->is_string()) {
            // A document without a lobby URL names no server to go on with.
            core::helper::debugHelper::print("Look-up answer without a lobby URL");
            // JsonRpc has already counted this answer as a success and logs no warning, so this
            // callback is how the caller learns of it.
            if (onConnectionError) onConnectionError();
            return;
        }
        const std::string lobbyUrl = url->get<std::string>();
        core::helper::debugHelper::print(lobbyUrl);
        config->lobbyUrl = lobbyUrl;
        const auto def = result.find("default");
        // Written even when there is no usable world, so a value from an earlier look-up does not
        // remain.
        config->defaultRound = def != result.end() ? worldOf(*def) : std::nullopt;
        if (callback) callback(lobbyUrl);
    };
    options.onError = std::move(onError);
    options.onConnectionError = std::move(onConnectionError);
    return options;
}

LookUpServer& lookUpServer() {
    static LookUpServer l;
    return l;
}

}  // namespace connection
