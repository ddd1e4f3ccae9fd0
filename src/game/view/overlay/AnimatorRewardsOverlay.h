#pragma once
// An overlay drawn by an animator layout that shows reward tiles when the layout triggers them:
// the layout calls `showRewards` (triggerRewards) and, after its effect group "close", `closeOverlay`
// (closeFinished). Taps close it only once the rewards were triggered.
#include <memory>
#include <vector>

#include "core/animator/Animator.h"
#include "game/view/overlay/Abstract.h"

namespace game::view::overlay {

namespace player::rewards {
class AbstractReward;
}

class AnimatorRewardsOverlay : public Abstract {
public:
    static constexpr double TILE_OVERLAP = 30;
    struct Reward {
        std::string name;
        double amount = 0;
    };

    AnimatorRewardsOverlay();

    // Reward records {name, amount}; entries without a text name or a number amount are skipped.
    static std::vector<Reward> rewardsOf(const nlohmann::json& list);

    void showRewards();
    bool onTap(const core::TouchEvent& event) override;

    std::shared_ptr<core::animator::Animator> animator;
    std::vector<Reward> rewards;
    std::vector<std::shared_ptr<player::rewards::AbstractReward>> rewardButtons;
    bool isCloseAllowed = false;

protected:
    virtual std::string getAnimatorFile(const OverlayEvent& event);
    virtual core::animator::DataBinding getBinding(const OverlayEvent& event) { (void)event; return {}; }
    virtual std::vector<Reward> getRewards(const OverlayEvent& event) { (void)event; return {}; }
    virtual void afterAnimator(const OverlayEvent& event) { (void)event; }

    void onCreate(OverlayEvent& event) override;
    void onDestroy(const OverlayEvent& event) override;

private:
    bool closing = false;
};

}  // namespace game::view::overlay
