#pragma once
// The look-up of the lobby endpoint: a GET of the static document named by the deployment
// settings, which answers the lobby URL and the default world.
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "connection/JsonRpc.h"
#include "gameconfig.h"

namespace connection {

class LookUpServer {
public:
    // Reads and writes the given build configuration (the installed one by default).
    explicit LookUpServer(GameConfig& config = gameconfig()) : config_(&config) {}

    // lookUpServerUrl, then environment, "_", version and ".json", without separators.
    std::string getLookUpServerUrl() const;
    // On success stores result.url in lobbyUrl and result.default in defaultRound of the
    // configuration and calls callback(url); an answer without success goes to onError, a transport
    // failure or a body that is not JSON to onConnectionError.
    void requestServerUrl(std::function<void(const std::string& url)> callback,
                          std::function<void(const nlohmann::json& response)> onError,
                          std::function<void()> onConnectionError);
    // The call options of one look-up: what requestServerUrl does with each kind of answer.
    CallOptions answerOptions(std::function<void(const std::string& url)> callback,
                              std::function<void(const nlohmann::json& response)> onError,
                              std::function<void()> onConnectionError);

    JsonRpc server;

private:
    GameConfig* config_;
};

// The look-up of the run (connection.lookUpServer).
LookUpServer& lookUpServer();

}  // namespace connection
