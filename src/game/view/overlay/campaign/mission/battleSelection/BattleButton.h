#pragma once
// The battle buttons of the mission overlay: a small button per battle (state "selected",
// "unlocked" or "locked", its number, the best difficulty completed in a row and its stars, a hat
// for a tutorial battle), and the large view of the selected battle, which shows the selected
// difficulty instead.
#include <functional>
#include <memory>
#include <string>

#include "game/model/campaign/Battle.h"
#include "game/view/element/button/Invisible.h"
#include "platform/display/Group.h"
#include "platform/display/Image.h"

namespace game::view::overlay::campaign::mission::battleSelection {

inline constexpr const char* IMAGE_DIR = "game/assets/img/ui/campaign/missionPopup/";

struct BattleButtonOptions {
    std::shared_ptr<model::campaign::Battle> battleModel;
    int battleId = 1;
    std::function<void(int)> selectedCallback;
    std::string battleState = "locked";
    int selectedDifficulty = 0;  // the large view only
};

// The difficulties completed in a row from "easy".
int starCount(const model::campaign::Battle& battle);
// The shown fraction of the star strip: 0, 0.32, 0.68, 1.
double starMask(int stars);

class BattleButton : public platform::Group {
public:
    static std::shared_ptr<BattleButton> create(BattleButtonOptions options);
    // Replaces the background only.
    void setState(const std::string& state);
    // The icon name: "locked" without stars, "hard" for a completed tutorial battle, else the
    // difficulty of the star count.
    std::string getIconName() const;
    double getStarFill() const { return starFill; }
    bool hasNumber() const { return number != nullptr; }
    const std::shared_ptr<element::button::Invisible>& getPressButton() const { return press; }

    BattleButtonOptions options;
    const char* typeName() const override { return "game.view.overlay.campaign.mission.battleSelection.BattleButton"; }

private:
    void build();
    std::shared_ptr<platform::Group> parts;
    platform::DisplayObjectPtr background, number;
    std::shared_ptr<element::button::Invisible> press;
    double starFill = 0;
};

class SelectedBattleButton : public platform::Group {
public:
    static std::shared_ptr<SelectedBattleButton> create(BattleButtonOptions options);
    std::string getIconName() const;
    double getStarFill() const { return starFill; }

    BattleButtonOptions options;
    const char* typeName() const override { return "game.view.overlay.campaign.mission.battleSelection.SelectedBattleButton"; }

private:
    double starFill = 0;
};

}  // namespace game::view::overlay::campaign::mission::battleSelection
