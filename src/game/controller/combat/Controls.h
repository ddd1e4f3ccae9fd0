#pragma once
// What the combat actions ask of the combat controller (turn timer, turn banners, the tutorial,
// the socket and the result). The combat controller is the one implementation; the actions find it
// through current(), which is null outside a combat (the actions then leave those steps out).
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "game/controller/combat/Screen.h"

namespace game::controller::combat {

class Controls {
public:
    virtual ~Controls() = default;

    static Controls* current() { return current_; }
    static void setCurrent(Controls* controls) { current_ = controls; }

    virtual void animationComplete() = 0;
    // The combat screen's opening has ended: the queue and the round ticker start.
    virtual void preparationDone() = 0;
    virtual void startRoundTicker(std::optional<int> characterNr) = 0;
    virtual void stopRoundTicker() = 0;
    virtual void startOwnTurn(screen::Done done) = 0;
    virtual void startEnemyTurn(screen::Done done) = 0;
    // A trigger of the running tutorial ("switchRound", "newExpectedAction", ...).
    virtual void tutorialTrigger(const std::string& name, const nlohmann::json& value) = 0;
    virtual void setTutorialExpectedAction(const nlohmann::json& expectation) = 0;
    // The combat socket is closed (the combat is decided).
    virtual void disconnectCombat() = 0;
    // Both halves of the combat result are in: queue the result overlay and finish (at most once).
    virtual void resultComplete() = 0;
    // The emote text of a hero's emote.
    virtual std::string emoteText(const std::string& heroId, const std::string& emoteId) = 0;

private:
    static inline Controls* current_ = nullptr;
};

}  // namespace game::controller::combat
