#pragma once
// The middle of the combat screen: the own row below, the opponent's row above (both at the screen
// centre x - 512, faded in by the opening), and the turn timer between them. It is the target of
// area spells: their impact effect plays over it. Completions: the appearance when the opponent's
// row is in (400 ms); an area impact when its effect is done (dropped when the battlefield goes).
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/helper/tutorialHelper.h"
#include "game/controller/combat/Screen.h"
#include "game/model/Combat.h"
#include "game/view/component/combat/Rift.h"
#include "game/view/component/combat/battlefield/Enemy.h"
#include "game/view/component/combat/battlefield/Self.h"
#include "platform/display/Group.h"

namespace game::view::component::combat {

class Battlefield : public platform::Group,
                    public controller::combat::screen::ImpactTarget,
                    public core::helper::tutorialHelper::TutorialPublisher {
public:
    static constexpr double APPEAR_MS = 400;

    static std::shared_ptr<Battlefield> create(game::model::Combat& combat);

    std::shared_ptr<Rift> rift;

    const std::shared_ptr<battlefield::Self>& getAreaSelf() const { return areaSelf; }
    const std::shared_ptr<battlefield::Enemy>& getAreaEnemy() const { return areaEnemy; }
    void startAppearAnimation(std::function<void()> callback, bool immediateVisible);
    // An area spell's impact: the battlefield effect its id names, or (unknown id, reported, or no
    // id) the callback at once.
    void animateImpact(const std::optional<std::string>& effect, controller::combat::screen::Done callback) override;
    const char* typeName() const override { return "game.view.component.combat.Battlefield"; }

private:
    std::shared_ptr<battlefield::Self> areaSelf;
    std::shared_ptr<battlefield::Enemy> areaEnemy;
};

}  // namespace game::view::component::combat
