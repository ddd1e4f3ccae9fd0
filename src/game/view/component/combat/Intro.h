#pragma once
// The versus intro of a new combat: the animator layout "combat/BattleIntro" with both
// combatants' models, names and levels; the layout ends it through `closeOverlay`, which removes
// the animator. Outside the "live" environment the lobby account's character name is shown at the
// left edge of the screen until the layout closes or the intro is removed.
#include <memory>

#include "game/model/combat/CombatIntro.h"
#include "platform/display/Group.h"

namespace core::animator {
class Animator;
}
namespace core::widget {
class Text;
}

namespace game::view::component::combat {

class Intro : public platform::Group {
public:
    static constexpr const char* LAYOUT = "game/config/animator/combat/BattleIntro.json";
    static constexpr double ACCOUNT_NAME_MARGIN = 10;

    static std::shared_ptr<Intro> create(std::shared_ptr<model::combat::CombatIntro> combatIntroModel);

    // Builds and shows the intro layout.
    void start();

    const std::shared_ptr<core::animator::Animator>& animator() const { return animator_; }
    // The development name text; null in "live" and once the intro is gone.
    const std::shared_ptr<core::widget::Text>& accountNameText() const { return accountName_; }
    const char* typeName() const override { return "game.view.component.combat.Intro"; }

protected:
    void onRemove() override;

private:
    void showAccountName();

    std::shared_ptr<model::combat::CombatIntro> model_;
    std::shared_ptr<core::animator::Animator> animator_;
    std::shared_ptr<core::widget::Text> accountName_;
};

}  // namespace game::view::component::combat
