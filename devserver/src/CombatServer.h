#pragma once
// The devserver's combat server: the game endpoint's combat starts ("Pve.startFightCampaign",
// "Pve.startFightTutorial", "Pve.startFightRandom", "Pvp.findOpponent", "Pvp.cancelWaiting"), and
// on the combat socket the requests of the running combats, answered from the rules engine with
// "init", "action" and "error" events. Every combat belongs to the client sessions of its sides:
// its events go only to their connections, so several combats run at once and two players can
// meet in one. The pushed "combatResult" and "startCombat" go to the push socket. A turn that
// outlasts the turn timer is ended by the server.
#include <array>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "CombatRules.h"
#include "TutorialCombat.h"
#include "HttpServer.h"
#include "SocketServer.h"

namespace devserver {

class GameWorld;

class CombatServer {
public:
    // `combat` serves the combat socket (its port is answered to the starts); `push`, when given,
    // receives "combatResult" and "startCombat".
    CombatServer(SocketServer& combat, SocketServer* push = nullptr);
    ~CombatServer();
    CombatServer(const CombatServer&) = delete;
    CombatServer& operator=(const CombatServer&) = delete;

    // Adds the start methods to the game endpoint's method table.
    void install(std::map<std::string, RpcMethod>& methods);
    void install(HttpServer& http);
    // From now on a player plays the deck the start names (or the selected PvE or PvP deck) from
    // the character's cards in that world; without a world, or when the deck has no cards, a fixed
    // deck of twelve. A tutorial combat the player wins is recorded in that world.
    void useDecksOf(GameWorld& world);

    // Test controls.
    // The next request of `method` is refused with an "error" event carrying `error`.
    void refuseNext(const std::string& method, const std::string& error);
    // The next combat start is refused with this error code.
    void refuseNextStart(const std::string& error);
    // Ends the latest combat now with that winner (actions and the pushed result).
    void endCombat(int winner);
    // The longest waiting PvP search found its opponent, the computer: the combat is made and
    // "startCombat" pushed; returns its data ({socket: {url, port}}), null when nobody waits.
    nlohmann::json matchPvp();
    // Turn length in seconds of the next combats (0: no turn timer).
    void setMaxTurnDuration(double seconds);

    // Of the latest combat.
    bool hasCombat() const;
    int winner() const;
    int round() const;
    // The cards of a side's draw pile and hand, in drawing order (hand first).
    std::vector<int> cardIdsOf(int side) const;
    // The last "combatResult" data sent to side 1 (also without a push socket).
    nlohmann::json lastResult() const;
    int queuedForPvp() const;
    // The player's round of the latest tutorial combat (0 before the first, -1 without a script).
    int tutorialRound() const;
    int combatCount() const;

private:
    struct Match {
        std::unique_ptr<CombatRules> rules;
        std::array<std::string, 3> sessions;  // of sides 1 and 2; empty for the computer
        bool resultSent = false;
        std::array<nlohmann::json, 3> results;  // the "combatResult" data of sides 1 and 2
        // The turn the timer runs for, and when it ends.
        int timedTurn = 0, timedRound = -1;
        std::optional<std::chrono::steady_clock::time_point> deadline;
        // The script of a tutorial combat.
        std::optional<TutorialCombat> tutorial;
    };
    using MatchPtr = std::shared_ptr<Match>;

    RpcReply startCombat(const RpcCall& call, const char* deckMode);
    RpcReply startTutorial(const RpcCall& call);
    // The refusal of a start that refuseNextStart asked for (once), or none.
    std::optional<RpcReply> refusedStartLocked();
    RpcReply findOpponent(const RpcCall& call);
    nlohmann::json newCombatLocked(const std::string& session, const nlohmann::json& deckId, const char* deckMode,
                                   std::optional<std::pair<std::string, nlohmann::json>> opponent = std::nullopt);
    std::vector<CombatRules::Card> deckLocked(const std::string& session, const nlohmann::json& deckId, const char* deckMode);
    SocketEvents answer(const std::string& method, const nlohmann::json& params, const std::string& session);
    // Sends action records to the players of a match, then its result once decided, and times the
    // turn that follows.
    void sendLocked(Match& match, const CombatRules::Actions& records);
    void pushResultLocked(Match& match);
    void armTimerLocked(Match& match);
    void runTimer();

    SocketServer& combat_;
    SocketServer* push_;
    GameWorld* world_ = nullptr;
    mutable std::mutex mutex_;
    std::map<std::string, MatchPtr> matches_;  // by client session
    MatchPtr latest_;
    std::map<std::string, std::string> refusals_;
    std::optional<std::string> refuseStart_;
    double maxTurnDuration_ = 0;
    nlohmann::json lastResult_;
    std::deque<std::pair<std::string, nlohmann::json>> pvpQueue_;  // session, deck id
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread timer_;
};

}  // namespace devserver
