#pragma once
// The devserver's PvP matchmaking on the game endpoint around the combat server's search
// ("Pvp.findOpponent" pairs two waiting players, "Pvp.cancelWaiting"); while a player waits alone,
// the push server offers a level
// matching and then a computer opponent ("levelMatching", "aiMatching"); "Pvp.acceptAIMatching"
// starts the combat against the computer ("startCombat" pushed). Also "Pvp.getQueueHealth",
// "Pvp.acceptLevelMatching" and the friendly matches by name ("Pvp.startFriendly",
// "Pvp.cancelFriendly"). The offers follow the real clock on a thread of its own.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

namespace devserver {

class CombatServer;
class GameWorld;
class HttpServer;
class PushServer;

struct PvpOptions {
    // After this long in the queue the level matching is offered, after the second the computer.
    int levelOfferAfterMs = 5000;
    int aiOfferAfterMs = 10000;
    bool healthy = true;
    // The estimate "Pvp.getQueueHealth" answers in seconds; none: unknown (left out).
    std::optional<double> waitingTime = 20;
};

class PvpServer {
public:
    PvpServer(HttpServer& http, GameWorld& world, CombatServer& combat, PushServer* push, PvpOptions options = {});
    ~PvpServer();
    PvpServer(const PvpServer&) = delete;
    PvpServer& operator=(const PvpServer&) = delete;

    void setOptions(PvpOptions options);
    // Waiting characters by session, and the friendly requests (session to opponent name).
    int queued() const;
    std::map<std::string, std::string> friendlyRequests() const;

private:
    struct Waiting {
        std::chrono::steady_clock::time_point since;
        bool levelOffered = false, aiOffered = false, levelAccepted = false;
    };
    static std::string sessionOf(const nlohmann::json& request);
    void run();

    HttpServer& http_;
    GameWorld& world_;
    CombatServer& combat_;
    PushServer* push_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    PvpOptions options_;
    std::map<std::string, Waiting> queue_;
    std::map<std::string, std::string> friendly_;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace devserver
