#pragma once
// The combat result ("combat.Result") on the battle result layout, queued by the combat engine once
// both halves of the result are in: who won, the campaign stars, turns and duration, both sides'
// statistics, the account's experience bar counting up and the rewards as tiles. It reads the
// shared combat model's result; hiding it clears the combat model.
#include <memory>
#include <string>
#include <vector>

#include "game/model/combat/CombatResult.h"
#include "game/view/overlay/AnimatorRewardsOverlay.h"

namespace game::view::element::account {
class WithXp;
}

namespace game::view::overlay::combat {

class Result : public AnimatorRewardsOverlay {
public:
    static constexpr const char* LAYOUT = "game/config/animator/combat/BattleResult.json";

    const char* typeName() const override { return "game.view.overlay.combat.Result"; }

    // The layout's "global" values of a result, texts throughout.
    static std::map<std::string, std::string> globalTexts(const model::combat::CombatResult& result);
    // "(mm:ss)" of a duration in seconds, minutes not wrapped at the hour; "(--:--)" without one.
    static std::string timeSpanText(const nlohmann::json& seconds);
    // The reward entries of a result: {name, amount}, the amount read from `result` where the entry
    // carries no `amount`.
    static std::vector<Reward> rewardsOf(const model::combat::CombatResult& result);

    std::shared_ptr<element::account::WithXp> getXpBar() const;

protected:
    std::string getAnimatorFile(const OverlayEvent&) override { return LAYOUT; }
    core::animator::DataBinding getBinding(const OverlayEvent& event) override;
    std::vector<Reward> getRewards(const OverlayEvent& event) override;
    void afterAnimator(const OverlayEvent& event) override;
    void beforeHide(const OverlayEvent& event) override;
};

}  // namespace game::view::overlay::combat
