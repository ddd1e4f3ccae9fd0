#pragma once
// The flag of one battle set on the campaign map. Its status: "active" while fewer than 4 battles
// are finished (or when created with the upgrade forced), else "tutorial" for set 0, else the
// set's finished difficulty. A change of status shows at the flag's next fade-in, with the orange
// highlight and the picture's change; a tap in the near view opens the set's mission overlay.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "game/model/campaign/Battleset.h"
#include "game/view/component/campaign/waypoint/AbstractWaypoint.h"

namespace game::view::component::campaign {

struct BattleSetOptions {
    int waypointId = 0;
    std::shared_ptr<model::campaign::Battleset> battleSetModel;
    nlohmann::json battleSetConfig;  // x, y, path, optional flagImages
    nlohmann::json imagesPath;       // the map-wide flag images
    bool immediateVisible = true;
    bool isUpgradePossible = false;
};

class BattleSet : public waypoint::AbstractWaypoint {
public:
    static constexpr int MAX_BATTLE_COUNT = 4;
    static constexpr double HIGHLIGHT_R = 1, HIGHLIGHT_G = 0.6, HIGHLIGHT_B = 0, HIGHLIGHT_A = 1;

    static std::shared_ptr<BattleSet> create(BattleSetOptions options);

    // Switches to the "far" or "near" picture; nothing when that kind shows or the flag is removed.
    void setBattleSetImage(const std::string& imageConfigName, double transitionTime);
    // The status from the model now (no forcing).
    std::string computeStatus() const;

    int battleSetId = 0;
    std::shared_ptr<model::campaign::Battleset> battleSetModel;
    nlohmann::json battleSetConfig;
    nlohmann::json imagePathConfig;
    std::string currentImageConfigName = "far";
    std::string currentStatus;
    bool hasPlayedAnimation = false;
    bool isRemoved = false;
    const char* typeName() const override { return "game.view.component.campaign.BattleSet"; }

protected:
    void fadeInWaypoint(std::function<void(int)> callback) override;
    void openOverlay() override;
    void onRemove() override;

private:
    nlohmann::json entry(const std::string& kind, const std::string& status) const;
    void onModelChange();
};

}  // namespace game::view::component::campaign
