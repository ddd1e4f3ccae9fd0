#pragma once
// The icon of a city building: its level, the marker of a possible or running upgrade and, for the
// palace, the gold waiting to be collected with its tap area. Built from the layout
// "city/building/BuildingIcon" and rebuilt whenever what it shows changes.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/TouchHandler.h"
#include "core/animator/Animator.h"
#include "platform/display/Group.h"
#include "platform/display/Shapes.h"

namespace game::view::component::city::map::buildings {

struct BuildingIconOptions {
    std::optional<double> level;  // none: "?"
    bool canUpgrade = false;
    double goldAmount = 0;
    bool upgradeInProgress = false;
    double goldIconOffsetY = 0;
};

class BuildingIcon : public platform::Group {
public:
    static constexpr const char* LAYOUT = "game/config/animator/city/building/BuildingIcon.json";
    static constexpr double GOLD_BUTTON_BORDER = 20;

    static std::shared_ptr<BuildingIcon> create(BuildingIconOptions options);
    explicit BuildingIcon(BuildingIconOptions options) : options_(std::move(options)) {}

    void setLevel(std::optional<double> level);
    void setCanUpgrade(bool canUpgrade);
    void setUpgradeInProgress(bool isUpgrading);
    // Rebuilds only when the amount falls, or when it reaches 1 or more from below 1.
    void setGold(double goldAmount);
    // "+amount" rising 50 points above the gold icon while it fades, then onComplete.
    void animateGoldGain(double gold, std::function<void()> onComplete);

    // Called with the gold icon's position (in the icon) when the gold button is tapped.
    std::function<void(double localX, double localY)> onGoldTap;

    const BuildingIconOptions& getOptions() const { return options_; }
    const std::shared_ptr<core::animator::Animator>& getAnimator() const { return animator_; }
    const std::shared_ptr<platform::Rect>& getGoldButton() const { return goldButton_; }
    int getBuildCount() const { return builds_; }
    const char* typeName() const override { return "game.view.component.city.map.buildings.BuildingIcon"; }

protected:
    void onTapGold(double localX, double localY);
    void onRemove() override;

private:
    void build();
    platform::DisplayObjectPtr goldIcon() const;

    BuildingIconOptions options_;
    std::shared_ptr<core::animator::Animator> animator_;
    std::shared_ptr<platform::Rect> goldButton_;
    std::unique_ptr<core::TouchHandler> touchHandler_, goldHandler_;
    int builds_ = 0;
};

}  // namespace game::view::component::city::map::buildings
