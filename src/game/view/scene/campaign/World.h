#pragma once
// The campaign world scene "campaign.world": the map with its flags, the star counter, the account
// progress and the version text, under the main navigation, the navigation bar and the resource
// bar. It shows the overlays queued for it first and activates the map once none is left.
#include <functional>
#include <memory>

#include "core/GlobalEvent.h"
#include "core/widget/Text.h"
#include "game/view/component/campaign/ProgressIndicator.h"
#include "game/view/component/campaign/WorldMap.h"
#include "game/view/scene/Abstract.h"

namespace game::view::scene::campaign {

class World : public Abstract {
public:
    static constexpr const char* SCENE_NAME = "campaign.world";
    static constexpr double PROGRESS_INDICATOR_TOP_SPACING = 10;
    // How far the version text stands above its place at the bottom, clear of the navigation bar.
    static constexpr double NAVIGATION_CLEARANCE = 110;
    static constexpr const char* MAIN_NAVI = "game.view.component.city.MainNavi";
    static constexpr const char* NAVIGATION_BAR = "game.view.element.button.NavigationBar";

    World();
    platform::DisplayObjectPtr getMainNavi();
    platform::DisplayObjectPtr getNavigationBar();
    const std::shared_ptr<component::campaign::WorldMap>& getMap() const { return map; }
    const std::shared_ptr<component::campaign::ProgressIndicator>& getProgressIndicator() const { return progressIndicator; }
    const std::shared_ptr<core::widget::Text>& getVersionText() const { return versionText; }

protected:
    void onCreate(const platform::SceneEvent& event) override;
    void beforeShow(const platform::SceneEvent& event) override;
    void onShow(const platform::SceneEvent& event) override;
    void beforeHide(const platform::SceneEvent& event) override;
    void onDestroy(const platform::SceneEvent& event) override;

private:
    void showBars(bool visible);
    void activateWhenNoQueuedOverlay();

    std::shared_ptr<component::campaign::WorldMap> map;
    std::shared_ptr<component::campaign::ProgressIndicator> progressIndicator;
    std::shared_ptr<core::widget::Text> versionText;
    platform::DisplayObjectPtr accountProgress;
    bool shouldOpenBattleSetOverlay = true;
    std::function<void()> onAnimationsComplete;
    core::GlobalEvent::Remover overlayClosedRemoveCallback;
    bool activated = false;
};

}  // namespace game::view::scene::campaign
