#pragma once
// A city building on the map: its picture, its icon following the building's level and upgrade,
// the countdown of a running upgrade, the banner of a new level, and a tap that opens the upgrade
// popup "building.Upgrade". The five buildings differ by the picture, the icon's place and the
// palace's gold (game.view.component.city.map.buildings.1 to .5).
#include <memory>
#include <optional>
#include <string>

#include "core/TouchHandler.h"
#include "game/model/city/buildings/Abstract.h"
#include "game/view/component/city/map/CityObject.h"

namespace game::view::component::city::map::buildings {

struct BuildingLook {
    const char* image;
    double width, height;
    double iconX, iconY;
    double goldOffset;
};

class Abstract : public CityObject {
public:
    static constexpr double TIMER_OFFSET_Y = 50;
    static constexpr double LEVEL_UP_FADE_MS = 400, LEVEL_UP_SHOW_MS = 3000;
    // The look of building 1 (the palace) to 5 (the water shrine).
    static const BuildingLook& lookOf(int id);

    Abstract(int id, model::city::buildings::AbstractPtr model);

    const int id;
    virtual void onShow() {}
    virtual void onHide() {}
    const std::shared_ptr<BuildingIcon>& getHUD() const { return buildingIcon; }
    const std::shared_ptr<platform::Group>& getTimerContainer() const { return timerContainer; }
    const platform::DisplayObjectPtr& getTimer() const { return timer; }
    const std::shared_ptr<platform::Group>& getLevelUpPopup() const { return levelUpPopup; }
    const model::city::buildings::AbstractPtr& getModel() const { return model; }
    // The building's lock reason as finished text, or none.
    std::optional<std::string> getLockedReason() const;
    void showUpgradePopup();
    const char* typeName() const override { return "game.view.component.city.map.buildings.Abstract"; }

protected:
    // The picture, the icon and the subscriptions; run by create() of the subclasses.
    void build();
    std::optional<double> getLevel() const;
    bool getCanUpgrade() const;
    bool getIsInProgress() const { return model && model->upgradingDuration.get() > 0; }
    virtual double getGold() const { return 0; }
    void setLevel(std::optional<double> level);
    void setTimer(double duration);
    virtual void onTap() { showUpgradePopup(); }
    void onRemove() override;

    model::city::buildings::AbstractPtr model;
    std::shared_ptr<platform::Group> timerContainer;
    platform::DisplayObjectPtr timer;
    std::optional<double> currentLevel;

private:
    void onCurrent(const nlohmann::json& record);
    void onUpgradingDuration(double newValue, double oldValue);
    void showLevelUp(double level);

    std::unique_ptr<core::TouchHandler> touchHandler;
    std::shared_ptr<platform::Group> levelUpPopup;
    std::string tag;
};

// Buildings 2 to 5.
class Shrine : public Abstract {
public:
    static std::shared_ptr<Shrine> create(int id, model::city::buildings::AbstractPtr model);
    using Abstract::Abstract;
};

}  // namespace game::view::component::city::map::buildings
