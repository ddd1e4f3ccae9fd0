#include "connection/LookUpServer.h"

#include "core/helper/debugHelper.h"

namespace connection {

std::string LookUpServer::getLookUpServerUrl() const {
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
    options.onSuccess = [config, callback = std::move(callback), onConnectionError](const nlohmann::json& result) {
        const auto url = result.is_object() ? result.find("url") : result.end();
        if (!result.is_object() || url == result.end() || !url->is_string()) {
            // A document without a lobby URL names no server to go on with.
            core::helper::debugHelper::print("Look-up answer without a lobby URL");
            if (onConnectionError) onConnectionError();
            return;
        }
        const std::string lobbyUrl = url->get<std::string>();
        core::helper::debugHelper::print(lobbyUrl);
        config->lobbyUrl = lobbyUrl;
        const auto def = result.find("default");
        if (def != result.end() && def->is_string())
            config->defaultRound = def->get<std::string>();
        else
            config->defaultRound.reset();  // false or missing: the player chooses a world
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
