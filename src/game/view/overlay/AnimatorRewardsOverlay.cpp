/*
 * Plays an animator scene that reveals reward tiles and closes on a tap. The subclass supplies the
 * rewards, the binding and the animator file; onCreate adds two callbacks to the binding through
 * which the scene calls back. showRewards fills the scene's "rewards" group and allows closing, a
 * tap then starts the closing effects, and the closeFinished callback finally hides the overlay.
 */
#include "game/view/overlay/AnimatorRewardsOverlay.h"

#include "core/application/view/Manager.h"
#include "core/helper/errorReport.h"
#include "game/view/overlay/player/rewards/AbstractReward.h"

namespace game::view::overlay {

AnimatorRewardsOverlay::AnimatorRewardsOverlay() {
    options.backgroundAlpha = 0.1;
    options.closeOnTapEmpty = true;
    options.closeButton = false;
}

// Entries without a string name and a numeric amount are skipped, so one bad entry does not lose
// the others. A value that is not an array gives an empty list.
std::vector<AnimatorRewardsOverlay::Reward> AnimatorRewardsOverlay::rewardsOf(const nlohmann::json& list) {
    std::vector<Reward> out;
    if (!list.is_array()) return out;
    for (const auto& entry : list) {
        if (!entry.is_object()) continue;
        auto name = entry.find("name");
        auto amount = entry.find("amount");
        if (name == entry.end() || !name->is_string() || amount == entry.end() || !amount->is_number()) continue;
        out.push_back({name->get<std::string>(), amount->get<double>()});
    }
    return out;
}

std::string AnimatorRewardsOverlay::getAnimatorFile(const OverlayEvent&) {
    core::helper::errorReport::logError(std::string("derived class must implement getAnimatorFile(): ") + typeName());
    return "";
}

void AnimatorRewardsOverlay::onCreate(OverlayEvent& event) {
    rewards = getRewards(event);
    auto binding = getBinding(event);
    std::weak_ptr<AnimatorRewardsOverlay> weak = std::static_pointer_cast<AnimatorRewardsOverlay>(shared_from_this());
    // Set after getBinding, so these two entries replace any of the same name from the subclass.
    // They hold the overlay weakly and do nothing once it is gone.
    binding["triggerRewards"]["showRewards"] = std::function<void()>([weak] {
        if (auto s = weak.lock()) s->showRewards();
    });
    binding["closeFinished"]["closeOverlay"] = std::function<void()>([weak] {
        if (auto s = weak.lock()) s->closeOverlay();
    });
    const std::string file = getAnimatorFile(event);
    if (file.empty()) return;
    animator = core::animator::Animator::create(file, std::move(binding));
    afterAnimator(event);
    view->insert(animator);
}

void AnimatorRewardsOverlay::showRewards() {
    // Set before the early returns, so the overlay can be closed even when there are no tiles to
    // show.
    isCloseAllowed = true;
    if (rewards.empty() || !animator) return;
    auto group = std::dynamic_pointer_cast<platform::Group>(animator->getDisplayObject("rewards"));
    if (!group) return;
    double x = 0, delay = 0;
    for (const auto& reward : rewards) {
        // A zero amount takes up neither space nor delay.
        if (reward.amount == 0) continue;
        auto tile = player::rewards::AbstractReward::create(reward.name, reward.amount);
        const auto b = tile->contentBounds();
        // The tile's origin is its centre.
        tile->x = x + b.width() / 2;
        tile->y = b.height() / 2;
        // Tiles 100 wide have their centres at 50 and then at 150 less the overlap.
        x += b.width() - TILE_OVERLAP;
        group->insert(tile);
        tile->playShowAnimation(delay);
        // Each tile waits for the show animations of those before it, so they appear one after
        // another.
        delay += player::rewards::AbstractReward::getShowAnimationTime();
        rewardButtons.push_back(tile);
    }
}

bool AnimatorRewardsOverlay::onTap(const core::TouchEvent&) {
    // Taps are swallowed until the rewards are shown, and again once closing has begun, so the
    // closing effects start only once.
    if (!isCloseAllowed || closing) return true;
    closing = true;
    for (const auto& tile : rewardButtons)
        if (tile && !tile->isRemoved()) tile->playHideAnimation();
    // This only starts the effects; the hide comes later, from the closeFinished binding.
    if (animator) animator->startEffectGroup("close");
    return true;
}

void AnimatorRewardsOverlay::onDestroy(const OverlayEvent& event) {
    if (animator) animator->removeSelf();
    animator = nullptr;
    rewardButtons.clear();
    Abstract::onDestroy(event);
}

}  // namespace game::view::overlay
