#pragma once
// The building upgrade popup ("building.Upgrade", params {id}): the building's picture, its current
// and next level and values, the upgrade's duration and cost with the upgrade button, or the
// countdown while an upgrade runs anywhere in the city, and the reason that locks the upgrade.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/animator/Animator.h"
#include "game/model/city/buildings/Abstract.h"
#include "game/view/element/button/Text.h"
#include "game/view/overlay/abstract/PapyrusPopup.h"

namespace game::view::overlay::building {

class Upgrade : public abstract::PapyrusPopup {
public:
    static constexpr const char* LAYOUT = "game/config/animator/city/building/BuildingUpgrade.json";
    static constexpr double WIDTH = 950, HEIGHT = 650;
    static constexpr double COUNTDOWN_X = 680, COUNTDOWN_Y = 605, COUNTDOWN_W = 110, COUNTDOWN_H = 50;
    static constexpr double BUTTON_LOCKED_ALPHA = 0.7;

    Upgrade();
    const char* typeName() const override { return "game.view.overlay.building.Upgrade"; }

    const std::shared_ptr<core::animator::Animator>& getAnimator() const { return animator; }
    const std::shared_ptr<element::button::Text>& getButton() const { return button; }
    const platform::DisplayObjectPtr& getCountDownText() const { return countDownText; }
    const platform::DisplayObjectPtr& getErrorText() const { return errorText; }
    // The texts of the value entries, entry by entry: {current, next}.
    std::vector<std::pair<std::string, std::string>> valueTexts() const;
    // Starts the upgrade as the button's press does.
    void startUpgrade();
    void showError(const std::string& text);

protected:
    void onCreate(OverlayEvent& event) override;
    std::optional<std::string> getTitle(const nlohmann::json& params) override;
    void onDestroy(const OverlayEvent& event) override;

private:
    struct ValueEntry {
        std::string name, icon, current, next;
    };
    void createUpgradeScreen();
    std::vector<ValueEntry> valueList() const;
    void onUpgradingDuration(double newValue, double oldValue);
    void setCountDown(double seconds);
    void unsubscribe();

    std::shared_ptr<core::animator::Animator> animator;
    platform::DisplayObjectPtr errorText, countDownText;
    model::city::buildings::AbstractPtr model;
    std::function<std::optional<std::string>()> lockedFunc;
    std::shared_ptr<element::button::Text> button;
    std::vector<model::city::buildings::AbstractPtr> subscribed;
    int buildingId = 0;
};

}  // namespace game::view::overlay::building
