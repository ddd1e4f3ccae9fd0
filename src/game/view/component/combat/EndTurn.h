#pragma once
// The end-turn button: shows whose turn it is ("PlayerTurn", "NoAction" when nothing on hand or in
// the spell bar is affordable, "EnemyTurn") through the end-turn transitions, ends the player's turn
// on a tap or a 250 ms hold (at most once in three whole seconds), and launches the turn-damage shot.
//
// Completions: setPlayerTurn and setEnemyTurn call back when the transition they started ends; when
// the button already shows the state they call back at once, or with the transition still playing
// when that one ends. Every turn-damage shot calls back 900 ms after its start, each with timers
// of its own; removing the button runs the turn-damage completions still waiting (and drops those
// of the transitions).
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/TouchHandler.h"
#include "game/model/Combat.h"
#include "platform/display/Group.h"
#include "platform/display/Shapes.h"

namespace game::view::component::combat {

class EndTurn : public platform::Group {
public:
    static constexpr double SIZE = 130;
    static constexpr double TAP_GUARD_SECONDS = 3;
    static constexpr double SHOT_DELAY_MS = 500, HIT_DELAY_MS = 400;
    static constexpr double LOWEST_COST_START = 11;

    // The combat model is the one that lives for the run; `self` is the player's combatant.
    static std::shared_ptr<EndTurn> create(game::model::Combat& combat,
                                           const std::shared_ptr<game::model::combat::character::Self>& self);

    void setPlayerTurn(std::function<void()> onCompleted = {});
    void setEnemyTurn(std::function<void()> onCompleted = {});
    void animateTurnDamage(int characterId, const std::shared_ptr<platform::Group>& targetObject, std::function<void()> callback);
    void mute(bool isMuted) { muted_ = isMuted; }

    const std::string& state() const { return state_; }
    bool isClickable() const { return clickable_; }
    bool isPlayerTurn() const { return playerTurn_; }
    const platform::DisplayObjectPtr& transitionEffect() const { return transition_; }
    std::size_t turnDamageShots() const { return shots_.size(); }
    // The tap handling (a tap or a hold); always handled.
    bool onTap();
    // Runs once at the next tap on the button, before the button's own reaction.
    void addTapObserver(std::function<void()> observer) { tapObservers_.push_back(std::move(observer)); }
    const char* typeName() const override { return "game.view.component.combat.EndTurn"; }

protected:
    void onRemove() override;

private:
    struct Shot {
        std::function<void()> callback;
        std::string timerTag;
        std::vector<platform::DisplayObjectPtr> sprites;
    };

    void build(const std::shared_ptr<game::model::combat::character::Self>& self);
    void updateState(double mana, std::function<void()> onCompleted);
    std::string chooseState(double mana) const;
    void playTransition(const std::string& from, const std::string& to, std::function<void()> onCompleted);
    void transitionEnded(std::uint64_t generation);
    void hitShot(std::uint64_t id, const std::weak_ptr<platform::Group>& target);
    void endShot(std::uint64_t id);

    game::model::Combat* combat_ = nullptr;
    std::weak_ptr<game::model::combat::character::Self> self_;
    std::string state_ = "EnemyTurn";
    bool playerTurn_ = false, clickable_ = false, muted_ = true;
    double lastTapSecond_ = 0;
    platform::DisplayObjectPtr transition_;
    bool transitionRunning_ = false;
    std::uint64_t transitionGeneration_ = 0;
    std::vector<std::function<void()>> waiting_;
    std::vector<std::function<void()>> tapObservers_;
    std::map<std::uint64_t, Shot> shots_;
    std::uint64_t nextShot_ = 1;
    std::shared_ptr<platform::Rect> touchArea_;
    std::shared_ptr<core::TouchHandler> touchHandler_;
    std::string tag_;
};

}  // namespace game::view::component::combat
