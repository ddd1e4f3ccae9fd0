#pragma once
// The combat screen ("combat"): the lava background and battlefield, the two combat sides, the
// end-turn button with the round countdown, the turn banner, the surrender button, the emote menu,
// the opening and the dragging layer. The combat engine drives it through the screen interfaces; the scene
// keeps no turn state of its own beyond the surrender button's visibility.
//
// Completions: projectiles on arrival (dropped when the scene goes: every flight carries the
// scene's tag); the turn hooks as the banner and end-turn button they start.
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "game/controller/combat/Screen.h"
#include "game/view/scene/AbstractWithBars.h"

namespace game::view::component::combat {
class Background;
class Battlefield;
class BuildUp;
class Character;
class EndTurn;
class TurnCountdown;
class TurnInfo;
namespace emote {
class Menu;
}
}  // namespace game::view::component::combat
namespace game::view::effect::combat::background {
class FireAnimation;
}
namespace game::view::element::button {
class Icon;
}
namespace game::view::element::screenInfo {
class InfoButton;
}

namespace game::view::scene {

class Combat : public AbstractWithBars, public controller::combat::screen::Scene {
public:
    static constexpr const char* REGISTRY_NAME = "game.view.scene.Combat";
    static constexpr double MUSIC_INTENSITY_3_HP = 0.4, MUSIC_INTENSITY_2_HP = 0.8;
    static constexpr const char* INFO_BUTTON = "game.view.element.screenInfo.InfoButton";
    static constexpr const char* INFO_CLASS = "game.view.component.screenInfo.CombatInfo";
    // The info button's left edge from the screen centre.
    static constexpr double INFO_BUTTON_X = 335;

    // The music intensity of both combatants' health (fractions of their maximum).
    static int musicIntensity(double ownHp, double ownHpMax, double enemyHp, double enemyHpMax);
    struct Flight {
        double ms = 0, rotation = 0;
    };
    // A projectile's flight between two points at `speed` points per ms.
    static Flight projectileFlight(controller::combat::screen::Point source, controller::combat::screen::Point target,
                                   double speed);

    Combat();

    struct Layers {
        std::shared_ptr<platform::Group> background, heroes, animation, interface, intro;
    };
    Layers combatLayer;
    std::shared_ptr<platform::Group> draggingLayer;
    std::shared_ptr<component::combat::Battlefield> battlefieldView;
    std::shared_ptr<component::combat::emote::Menu> emoteMenu;
    std::array<std::shared_ptr<component::combat::Character>, 2> character;

    // controller::combat::screen::Scene.
    std::shared_ptr<controller::combat::screen::Side> getCharacter(int group) const override;
    std::shared_ptr<controller::combat::screen::ImpactTarget> battlefield() const override;
    controller::combat::screen::Point battlefieldCenter() const override;
    void animateTurnDamage(int characterNr, std::shared_ptr<controller::combat::screen::Avatar> target,
                           controller::combat::screen::Done done) override;
    void animateProjectile(const std::optional<std::string>& projectile, controller::combat::screen::Point source,
                           controller::combat::screen::Point target, controller::combat::screen::Done done) override;
    void playerTurnStarted(controller::combat::screen::Done done) override;
    void playerTurnEnded(controller::combat::screen::Done done) override;
    void playerTurnStarting(controller::combat::screen::Done done) override;
    void playerTurnEnding(controller::combat::screen::Done done) override;
    void startTurnTimer(double fractionDone, double secondsToDo) override;
    void stopTurnTimer() override;

    void surrender();
    bool canSurrender() const;
    // True once the opening has ended.
    bool isOpened() const { return opened_; }
    const std::shared_ptr<component::combat::EndTurn>& endTurnButton() const { return endTurn_; }
    const std::shared_ptr<component::combat::TurnInfo>& turnInfo() const { return turnInfo_; }
    const std::shared_ptr<element::button::Icon>& surrenderButton() const { return surrender_; }
    const std::shared_ptr<component::combat::Background>& combatBackground() const { return background_; }
    const std::shared_ptr<component::combat::BuildUp>& buildUp() const { return buildUp_; }
    const std::shared_ptr<component::combat::TurnCountdown>& turnCountdown() const { return turnCountdown_; }
    int lastMusicIntensity() const { return musicLevel_; }
    // The button that opens the combat help; invisible until the opening has ended.
    std::shared_ptr<element::screenInfo::InfoButton> getInfoButton() const;

protected:
    void onCreate(const platform::SceneEvent& event) override;
    void beforeShow(const platform::SceneEvent& event) override;
    void onShow(const platform::SceneEvent& event) override;
    void onDestroy(const platform::SceneEvent& event) override;

private:
    void runOpening();
    void openingDone();
    void evaluateMusic();
    void pressSurrender();
    std::weak_ptr<Combat> weakSelf();

    std::shared_ptr<component::combat::EndTurn> endTurn_;
    std::shared_ptr<component::combat::TurnInfo> turnInfo_;
    std::shared_ptr<effect::combat::background::FireAnimation> fire_;
    std::shared_ptr<element::button::Icon> surrender_;
    std::shared_ptr<component::combat::TurnCountdown> turnCountdown_;
    std::shared_ptr<component::combat::Background> background_;
    std::shared_ptr<component::combat::BuildUp> buildUp_;
    std::string tag_;
    bool opened_ = false;
    int musicLevel_ = 0;
};

}  // namespace game::view::scene
