#pragma once
// The opening of the combat screen. A new combat shows the versus intro and, 4000 ms later, builds
// the arena step by step, each step waiting for the one before: the lava fades in, the rocks crash,
// the avatars appear, the end-turn button drops into place, the draw piles fill, the battlefield
// fades in with the hands dealt, and the active side's banner plays. A combat joined while running
// puts everything in place at once (only the draw piles fill and the banner plays) and reports
// readiness in the same call. At the end the combat controller hears "animationComplete" and
// "preparation done", then the caller's completion runs.
//
// A touch blocker swallows every touch while the opening runs. A resume that asks for a reload, or
// the removal of the opening, cancels it: no further step runs, the blocker goes, and neither the
// controller nor the caller hears of an end.
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "core/SuspendResumeHandler.h"
#include "game/model/combat/character/Abstract.h"
#include "platform/display/Group.h"
#include "platform/display/Shapes.h"

namespace game::view::component::combat {

class Background;
class Battlefield;
class Character;
class EndTurn;
class Intro;
class TurnCountdown;
class TurnInfo;

class BuildUp : public platform::Group {
public:
    static constexpr double INTRO_MS = 4000, LAVA_FADE_MS = 1500, ENEMY_AVATAR_DELAY_MS = 800;
    static constexpr double END_TURN_MOVE_MS = 300, END_TURN_OFFSET = 500, END_TURN_START_SCALE = 2, COUNTDOWN_FADE_MS = 200;

    struct Views {
        std::shared_ptr<platform::Group> introLayer;  // the scene's intro layer
        std::shared_ptr<EndTurn> endTurnButton;
        std::shared_ptr<TurnCountdown> turnCountdown;
        std::shared_ptr<TurnInfo> turnInfo;
        std::shared_ptr<Background> combatBackground;
        std::shared_ptr<Battlefield> battlefield;
        std::array<std::shared_ptr<Character>, 2> characters;  // the player's first
    };

    static std::shared_ptr<BuildUp> create(std::shared_ptr<model::combat::character::Abstract> playerModel,
                                           std::shared_ptr<model::combat::character::Abstract> enemyModel, Views views);
    ~BuildUp() override;

    // Starts the versus intro of a new combat.
    void startIntro();
    // Plays the opening; `callback` after the controller was told that the client is ready.
    void run(std::function<void()> callback);
    void cancel();

    bool isCancelled() const { return aborted_; }
    bool isRunning() const { return running_; }
    const std::shared_ptr<Intro>& intro() const { return intro_; }
    const std::shared_ptr<platform::Rect>& touchBlocker() const { return blocker_; }
    const char* typeName() const override { return "game.view.component.combat.BuildUp"; }

protected:
    void onRemove() override;

private:
    void build();
    void createTouchBlocker();
    void removeTouchBlocker();
    // The steps; `skip` puts their views in place without animation (and without a callback).
    void lava(bool skip, std::function<void()> next);
    void rocks(bool skip, std::function<void()> next);
    void avatars(bool skip, std::function<void()> next);
    void endTurnButton(bool skip, std::function<void()> next);
    void drawPiles(bool skip, std::function<void()> next);
    void hands(bool skip, std::function<void()> next);
    void activeSide(std::function<void()> next);
    void runStep(int step);
    void done();
    // Runs `fn` after `ms` on the opening's timer group.
    void after(double ms, std::function<void()> fn);
    std::weak_ptr<BuildUp> weakSelf();

    std::weak_ptr<model::combat::character::Abstract> player_, enemy_;
    Views views_;
    std::shared_ptr<Intro> intro_;
    std::shared_ptr<platform::Rect> blocker_;
    std::function<void()> callback_;
    core::SuspendResumeHandler::Remover removeResumeListener_;
    std::string timerTag_, transitionTag_;
    double endTurnX_ = 0, endTurnY_ = 0;
    bool aborted_ = false, running_ = false;
};

}  // namespace game::view::component::combat
