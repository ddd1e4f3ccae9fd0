#pragma once
// The devserver's combat server: the game endpoint's combat starts ("Pve.startFightCampaign",
// "Pve.startFightTutorial", "Pve.startFightRandom", "Pvp.findOpponent", "Pvp.cancelWaiting"), and
// on the combat socket the requests of a running combat, answered from the rules engine with
// "init", "action" and "error" events. The pushed "combatResult" goes to the push socket. One
// combat at a time, against the computer opponent.
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "CombatRules.h"
#include "HttpServer.h"
#include "SocketServer.h"

namespace devserver {

class CombatServer {
public:
    // `combat` serves the combat socket (its port is answered to the starts); `push`, when given,
    // receives "combatResult" and "startCombat".
    CombatServer(SocketServer& combat, SocketServer* push = nullptr);

    // Adds the start methods to the game endpoint's method table.
    void install(std::map<std::string, RpcMethod>& methods);
    void install(HttpServer& http);

    // Test controls.
    // The next request of `method` is refused with an "error" event carrying `error`.
    void refuseNext(const std::string& method, const std::string& error);
    // The next combat start is refused with this error code.
    void refuseNextStart(const std::string& error);
    // Ends the running combat now with that winner (actions and the pushed result).
    void endCombat(int winner);
    // A PvP search found its opponent (the computer): the combat is made and "startCombat" pushed;
    // returns its data ({socket: {url, port}}).
    nlohmann::json matchPvp();
    // Turn length in seconds of the next combats (0: no turn timer).
    void setMaxTurnDuration(double seconds);

    bool hasCombat() const;
    int winner() const;
    int round() const;
    // The last "combatResult" data sent (also without a push socket).
    nlohmann::json lastResult() const;
    int queuedForPvp() const;

private:
    RpcReply startCombat(const RpcCall& call);
    nlohmann::json newCombatLocked();
    SocketEvents answer(const std::string& method, const nlohmann::json& params);
    SocketEvents actions(const CombatRules::Actions& records);
    void pushResultLocked();

    SocketServer& combat_;
    SocketServer* push_;
    mutable std::mutex mutex_;
    std::unique_ptr<CombatRules> rules_;
    std::map<std::string, std::string> refusals_;
    std::optional<std::string> refuseStart_;
    double maxTurnDuration_ = 0;
    nlohmann::json lastResult_;
    int pvpQueue_ = 0;
    bool resultSent_ = false;
};

}  // namespace devserver
