#pragma once
// A reward tile of the reward overlays: glow, background, the reward's icon and its amount. It
// grows in (280 ms), then a tap collects it: the glow flashes and the tile fades out.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/TouchHandler.h"
#include "platform/display/Group.h"
#include "platform/runtime/Timers.h"

namespace game::view::overlay::player::rewards {

class AbstractReward : public platform::Group {
public:
    static constexpr double SHOW_MS = 280;
    static constexpr const char* ICON_DIRECTORY = "game/assets/img/ui/player/levelUp/";

    // The tile class of a reward name from a fixed table ("booster", "rating"); the generic tile
    // for any other name.
    static std::shared_ptr<AbstractReward> create(const std::string& name, double amount);
    // A name fit for an image path: letters, digits and "_", 1 to 40 of them.
    static bool isValidName(const std::string& name);
    static double getShowAnimationTime() { return SHOW_MS; }

    AbstractReward(std::string name, double amount) : name(std::move(name)), amount(amount) {}

    void playShowAnimation(double delay, std::function<void()> onComplete = {});
    void playHideAnimation();
    virtual std::string getIconName(const std::string& rewardName, double rewardAmount) const { (void)rewardAmount; return rewardName; }
    virtual void onCollect() {}

    std::string name;
    double amount = 0;
    platform::DisplayObjectPtr glow, background, icon, amountText;
    bool isShown() const { return shown; }
    const char* typeName() const override { return "game.view.overlay.player.rewards.AbstractReward"; }

protected:
    void build();
    void onRemove() override;

private:
    void collect();
    std::string tag;
    std::optional<platform::TimerHandle> delayTimer;
    std::unique_ptr<core::TouchHandler> touchHandler;
    bool shown = false, collected = false;
};

}  // namespace game::view::overlay::player::rewards
