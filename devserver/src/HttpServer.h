#pragma once
// The local stand-in for the look-up document and the lobby and game JSON-RPC endpoints. Listens on
// loopback only, serves from its own threads, and keeps what it received so that tests can read it.
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "FileServer.h"
#include "LobbyMethods.h"

namespace httplib {
class Server;
}

namespace devserver {

class GameServices;
class GameWorld;

// One JSON-RPC call as the endpoint received it.
struct RpcCall {
    std::string endpoint;  // "lobby" or "game"
    std::string httpMethod;
    std::string contentType;
    nlohmann::json request;  // the decoded body (discarded when it was no JSON)
};

// What a method answers: an HTTP status and a body, optionally after a delay.
struct RpcReply {
    int status = 200;
    std::string body;
    int delayMs = 0;

    static RpcReply success(const nlohmann::json& result);
    static RpcReply successWithoutResult();
    static RpcReply failure(const std::vector<std::string>& errors);
    static RpcReply raw(int status, std::string body);
};

using RpcMethod = std::function<RpcReply(const RpcCall& call)>;

struct HttpServerOptions {
    std::uint16_t port = 0;  // 0: any free port
    std::filesystem::path fixtures = ORV_DEVSERVER_FIXTURES;
    // Client versions whose look-up document is served, under every environment name
    // ("<environment>_<version>.json"); each answers the lobby endpoint.
    std::set<std::string> versions = {"1.00.0"};
    // The look-up's `default`: the world characters are made and logged in on without a choice
    // (a number, as the game servers name worlds), false for none; null leaves the member out.
    nlohmann::json defaultWorld = 696;
};

class HttpServer {
public:
    // Calls and error reports kept for calls() and errorReports(): the latest ones.
    static constexpr std::size_t MAX_KEPT = 1000;
    // Larger request bodies are refused.
    static constexpr std::size_t MAX_BODY_BYTES = 16u << 20;

    explicit HttpServer(HttpServerOptions options = {});
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Binds 127.0.0.1 and serves from a thread of its own; false when the port is taken.
    bool start();
    void stop();
    std::uint16_t port() const { return port_; }

    std::string baseUrl() const;       // "http://127.0.0.1:<port>"
    std::string lookUpBaseUrl() const; // the look-up base setting, ending in "/"
    std::string lobbyUrl() const;
    std::string gameUrl() const;

    // Adds or replaces a JSON-RPC method (both endpoints).
    void addMethod(const std::string& name, RpcMethod method);
    // Replaces the translations of an application ("lobby" or "game"); see fixtures/loca.
    void setTranslations(const std::string& application, const nlohmann::json& fixture);
    // The `service` that "Application.validateVersion" answers: seconds until a maintenance
    // begins, 0 or less for a maintenance now; none (the default): the answer has no `service`.
    void setService(std::optional<double> seconds);

    // Test controls of any method: refuse it (an error answer with these codes), or drop its answer
    // (a body that is no JSON: a transport failure for the client). Both off by default.
    void refuseMethod(const std::string& name, std::vector<std::string> errors = {"refused"});
    void dropMethod(const std::string& name);
    // Changes every later successful answer of a method (the whole answer, `success` and `result`)
    // before it is sent, as a server with another idea of the answer's shape would.
    void rewriteMethod(const std::string& name, std::function<void(nlohmann::json& answer)> rewrite);
    void clearMethodControls();
    // The lobby's accounts, characters and sessions; bundle files under "/files/".
    LobbyMethods& lobby() { return *lobby_; }
    FileServer& files() { return files_; }
    // The address of a served file without scheme, as bundle lists give it ("//127.0.0.1:N/files/x").
    std::string fileAddress(const std::string& name) const;
    // Holds every later look-up answer back by this long (a slow look-up server).
    void setLookUpDelay(int ms);
    // Holds every later answer of the method back by this long (0: at once).
    void setAnswerDelay(const std::string& method, int ms);
    // "Config.set" and "Shop.buyPremium" with their state and test controls.
    GameServices& gameServices() { return *gameServices_; }
    // The game endpoint's player state per character session, with its test controls.
    GameWorld& gameWorld() { return *gameWorld_; }

    // The last MAX_KEPT of each, oldest first.
    std::vector<RpcCall> calls() const;
    std::vector<RpcCall> callsOf(const std::string& method) const;
    // The params of every "Error.log" with the endpoint it came to.
    std::vector<std::pair<std::string, nlohmann::json>> errorReports() const;
    int lookUpCount() const;
    // The documents asked for, in order ("<environment>_<version>").
    std::vector<std::string> lookUpNames() const;

private:
    RpcReply dispatch(const RpcCall& call);
    RpcReply locaGet(const RpcCall& call);

    HttpServerOptions options_;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    std::uint16_t port_ = 0;

    mutable std::mutex mutex_;
    std::map<std::string, RpcMethod> methods_;
    std::map<std::string, nlohmann::json> translations_;
    std::optional<double> service_;
    std::deque<RpcCall> calls_;
    std::deque<std::pair<std::string, nlohmann::json>> errorReports_;
    int lookUpCount_ = 0;
    std::map<std::string, std::vector<std::string>> refused_;
    std::set<std::string> dropped_;
    std::map<std::string, std::function<void(nlohmann::json&)>> rewrites_;
    FileServer files_;
    std::unique_ptr<LobbyMethods> lobby_;
    int lookUpDelayMs_ = 0;
    std::map<std::string, int> answerDelays_;
    std::vector<std::string> lookUpNames_;
    std::shared_ptr<GameServices> gameServices_;
    std::shared_ptr<GameWorld> gameWorld_;
};

}  // namespace devserver
