#pragma once
// The campaign map: a pan-and-zoom view of the map painting (a whole-map image at the back, tiles
// of detail level 1 or 2 for the visible part on top, loaded a few per frame), one flag per battle
// set joined by dotted paths, and the activation sequence that zooms onto the set that matters,
// fades the flags in one after another, moves on to a freshly unlocked set, makes the chosen set's
// flag pulse and opens the mission overlay for the next battle. A touch or another overlay opening
// meanwhile cancels the mission overlay.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "core/GlobalEvent.h"
#include "core/helper/SequentialLoader.h"
#include "core/widget/ScrollView.h"
#include "game/model/Campaign.h"
#include "game/view/component/campaign/BattleSet.h"
#include "game/view/component/campaign/CampaignConfig.h"
#include "platform/display/Image.h"

namespace game::view::component::campaign {

// A map tile: an empty group placed at once; the loaded image goes into it when the loader reaches
// it, unless the tile was removed meanwhile.
class Tile : public core::helper::SequentialLoader::Loadable {
public:
    using Loadable::Loadable;
    platform::DisplayObjectPtr load(const core::helper::SequentialLoader::LoaderFunc& loaderFunc) override;
    const char* typeName() const override { return "game.view.component.campaign.Tile"; }
};

// The battle the mission overlay opens with after the sequence.
struct ChosenBattle {
    int battleSetId = 0;
    int battleId = 1;
    std::optional<int> difficultyId;
    bool hasWonLastFight = false;
};

class WorldMap : public core::widget::ScrollView {
public:
    static constexpr int MAX_BATTLE_COUNT = 4;
    static constexpr double WAYPOINT_BLEND_TRANSITION_TIME = 700;
    static constexpr double AUTO_ZOOM_DELAY = 100, CALL_TO_ACTION_DELAY = 100, OPEN_POPUP_DELAY = 100;
    static constexpr double HALF_ZOOMED_MULTIPLIER = 0.5;
    static constexpr double DOT_SPACING = 20;

    static std::shared_ptr<WorldMap> create(std::shared_ptr<model::Campaign> campaignModel,
                                            const std::string& configPath = CampaignConfig::PATH);
    // Over a configuration already read.
    static std::shared_ptr<WorldMap> create(std::shared_ptr<model::Campaign> campaignModel, CampaignConfig config);
    explicit WorldMap(core::widget::ScrollViewOptions options) : ScrollView(std::move(options)) {}

    // Input on and the activation sequence; onComplete when it ends normally. shouldOpen false ends
    // it without the call to action and the mission overlay.
    void activate(std::function<void()> onComplete = {}, std::optional<bool> shouldOpenBattleSetOverlay = std::nullopt);
    // Back to the smallest zoom, centred; input off, running zooms and moves cancelled.
    void deactivate();
    bool touch(const platform::DisplayEvent& event) override;
    // A tap no flag took: auto-zoom there without the overlay. Consumes the tap.
    bool tapMap(const platform::DisplayEvent& event);

    // The chosen battle from the last-played state; with clear, the state is cleared afterwards.
    ChosenBattle getChosenBattle(bool clear = false);
    bool isNewBattleSetUnlocked() const;

    bool isBuilt() const { return config_ && config_->isValid(); }
    const std::map<int, std::shared_ptr<BattleSet>>& getBattleSets() const { return battleSets; }
    const std::map<int, std::shared_ptr<Tile>>& getTiles() const { return background; }
    std::optional<int> getCurrentLod() const { return currentLod; }
    double getLatestZoom() const { return latestZoom; }
    bool isAnimating() const { return isAnimatingBattleset; }
    bool isMapActivated() const { return isActivated; }
    const std::shared_ptr<platform::Image>& getDefaultBackground() const { return defaultBackground; }
    CampaignConfig* getConfig() const { return config_.get(); }
    double zoom() const { return getZoom(); }
    const char* typeName() const override { return "game.view.component.campaign.WorldMap"; }

protected:
    void finalize() override;

private:
    void setUp(std::shared_ptr<model::Campaign> campaignModel);
    void updateTiles(int level, bool wholeMap = false);
    void retireTile(const std::shared_ptr<Tile>& tile);
    void onZoomChange(double zoom);
    void onPositionChange();
    void scheduleUpdate(bool flagsFirst);
    void updateFlagImages();
    void updateLod();
    void createBattleSets();
    void generatePath(int index, nlohmann::json& entry);
    bool isImmediateVisible(int index) const;
    bool isCampaignTutorialDue() const;
    void checkCampaignTutorial();
    std::optional<platform::Point> setPosition(int index) const;
    void autoZoom(double x, double y, std::function<void()> onComplete, bool shouldOpen);
    void startBattleSetAnimations(std::function<void()> onComplete, bool shouldOpen);
    void fadeInFrom(int index, std::function<void()> onComplete, bool shouldOpen);
    void afterFlags(std::function<void()> onComplete, bool shouldOpen);
    void jumpToChosenSet();

    std::unique_ptr<CampaignConfig> config_;
    std::shared_ptr<model::Campaign> campaignModel;
    ZoomLevels zooms;
    std::shared_ptr<platform::Image> defaultBackground;
    std::map<int, std::shared_ptr<Tile>> background;
    std::optional<int> currentLod;
    std::map<int, std::shared_ptr<BattleSet>> battleSets;
    std::set<int> reportedInvalid;
    double latestZoom = 1;
    bool isMapUpdateScheduled = true;
    bool isAnimatingBattleset = false;
    bool isActivated = true;
    std::shared_ptr<core::helper::SequentialLoader::Loader> tileLoader;
    std::string timerTag;
    core::GlobalEvent::Remover removeGlobalEventListener;
};

}  // namespace game::view::component::campaign
