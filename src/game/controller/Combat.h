#pragma once
// The combat starts that the game's first screen and the mission overlay ask for: the fight start
// methods, the PvP queue cancel, and the join of a combat socket. The combat conversation itself
// (socket events, action queue, moves) builds on `start`.
#include <cstdint>
#include <optional>
#include <string>

#include "core/application/Controller.h"

namespace game::controller {

class Combat : public core::application::Controller {
public:
    struct SocketAddress {
        std::string url;
        std::int64_t port = 0;
        bool operator==(const SocketAddress&) const = default;
    };

    using core::application::Controller::Controller;

    // "Pve.startFightTutorial" {battleId}; success: start at the answer's `socket`.
    void startTutorial(int battleId);
    // "Pvp.cancelWaiting"; success: the top overlay hidden, out of the queue, the PvP model's state 1.
    void cancelPvp();
    // Joins the combat at the socket address: out of the queue, the PvP model's state 1, all game
    // scenes removed.
    virtual void start(const std::string& url, std::int64_t port);

    bool isInQueue = false;
    std::optional<int> tutorialId;
    // The address of the last join.
    std::optional<SocketAddress> joined;
};

}  // namespace game::controller
