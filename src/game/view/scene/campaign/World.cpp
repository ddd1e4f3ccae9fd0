/*
 * Builds the campaign map screen and decides when its map may start moving. onCreate makes the
 * widgets, beforeShow hides the two bars, and onShow works out whether the player still has to
 * pick a name before it asks for activation. Activation waits in activateWhenNoQueuedOverlay,
 * which runs again after each closed overlay until the queue is empty. The `activated` flag limits
 * this to once per showing, and beforeHide clears it together with the listener.
 */
#include "game/view/scene/campaign/World.h"

#include "core/Application.h"
#include "core/ClassRegistry.h"
#include "core/application/view/Manager.h"
#include "game/controller/Character.h"
#include "game/controller/Tutorial.h"
#include "game/model/Campaign.h"
#include "game/model/Translate.h"
#include "game/view/element/account/AccountProgress.h"
#include "gameconfig.h"
#include "platform/display/Display.h"

namespace game::view::scene::campaign {

ORV_REGISTER_CLASS("game.view.scene.campaign.World", core::application::view::Scene, [] { return std::make_shared<World>(); });

World::World() : Abstract(SCENE_NAME) {
    foregroundLayer.addViewElementFactoryData({MAIN_NAVI, {{"left", {"home", "pvp"}}, {"right", {"shop"}}}});
    foregroundLayer.addViewElementFactoryData({NAVIGATION_BAR, {{"sceneName", SCENE_NAME}}});
    foregroundLayer.addViewElementFactoryData(
        {"game.view.element.ResourceBar", {{"alignment", "right"}, {"premium", true}, {"gold", true}}});
    // The map does not exist yet in the constructor, so the tutorial gets a function that reads
    // the member at lookup time.
    extendTutorialData({{"map", [this] { return core::helper::tutorialHelper::TutorialMember(map); }}});
}

platform::DisplayObjectPtr World::getMainNavi() { return foregroundLayer.getViewElement(MAIN_NAVI); }
platform::DisplayObjectPtr World::getNavigationBar() { return foregroundLayer.getViewElement(NAVIGATION_BAR); }

void World::onCreate(const platform::SceneEvent& event) {
    Abstract::onCreate(event);
    auto application = app();
    auto campaign = application ? application->getModel<model::Campaign>("campaign") : nullptr;
    const auto& display = platform::Display::current();
    map = component::campaign::WorldMap::create(campaign);
    view()->insert(map);
    progressIndicator = component::campaign::ProgressIndicator::create(campaign);
    progressIndicator->x = (display.contentWidth() - component::campaign::ProgressIndicator::WIDTH) / 2;
    progressIndicator->y = PROGRESS_INDICATOR_TOP_SPACING;
    view()->insert(progressIndicator);
    // Without a character model accountProgress stays null, which onDestroy allows for.
    if (application && application->getModel<model::Character>("character")) {
        accountProgress = element::account::AccountProgress::create();
        view()->insert(accountProgress);
    }
    versionText = core::widget::Text::create(model::translate("version", "map", {{"version", gameconfig().version}}),
                                             {.width = 400, .height = 30, .fontSize = "text", .fontColor = "beige",
                                              .verticalAlign = "center", .horizontalAlign = "center", .borderColor = "black"});
    // Above the navigation buttons of the bottom edge's middle.
    versionText->x = (display.contentWidth() - 400) / 2;
    // With a content height of 768 this gives 768 - 20 - 30 - 110 = 608.
    versionText->y = display.contentHeight() - 20 - 30 - NAVIGATION_CLEARANCE;
    view()->insert(versionText);
}

void World::showBars(bool visible) {
    for (auto bar : {getMainNavi(), getNavigationBar()})
        if (bar) bar->isVisible = visible;
}

void World::beforeShow(const platform::SceneEvent& event) {
    Abstract::beforeShow(event);
    // The bars stay hidden until onShow, or the end of the map's animations, brings them back.
    // While the battle tutorial is unfinished, nothing here shows them again.
    showBars(false);
}

void World::onShow(const platform::SceneEvent& event) {
    Abstract::onShow(event);
    auto application = app();
    std::weak_ptr<World> weak = std::static_pointer_cast<World>(shared_from_this());
    // The listener holds the scene weakly, so a subscription does not keep it alive.
    overlayClosedRemoveCallback = core::globalEvent().addListener("OverlayClosed", [weak](const auto&, const nlohmann::json&) {
        if (auto self = weak.lock()) self->activateWhenNoQueuedOverlay();
    });
    bool barsVisible = true;
    auto campaign = application ? application->getModel<model::Campaign>("campaign") : nullptr;
    auto character = application ? application->getController<controller::Character>("character") : nullptr;
    const bool tutorialDone = campaign && campaign->isBattleTutorialCompleted();
    // A player who finished the battle tutorial but has no own name goes to the "world" tutorial
    // first. The bars stay hidden, the last played set is forgotten and the map is told not to
    // open the battle set overlay. All this must be settled before the activation call below,
    // which passes the flag on to the map.
    if (tutorialDone && character && !character->getHasOwnName()) {
        barsVisible = false;
        campaign->lastPlayedBattleSetId.reset();
        shouldOpenBattleSetOverlay = false;
        onAnimationsComplete = [weak] {
            auto self = weak.lock();
            if (!self) return;
            self->showBars(true);
            if (auto a = self->app())
                if (auto tutorial = a->getController<controller::Tutorial>("tutorial")) tutorial->startTutorial("world");
            // This makes the callback run once. It destroys the closure being executed, so it has
            // to stay the last statement.
            self->onAnimationsComplete = nullptr;
        };
    }
    activateWhenNoQueuedOverlay();
    if (!tutorialDone) return;
    if (auto navi = getMainNavi(); barsVisible && navi && !navi->isVisible) showBars(true);
}

void World::activateWhenNoQueuedOverlay() {
    auto application = app();
    if (activated) return;
    // When an overlay was shown, its "OverlayClosed" event leads back here for the next try.
    if (application && application->view && application->view->showQueuedOverlay()) return;
    activated = true;
    if (!map) return;
    std::weak_ptr<World> weak = std::static_pointer_cast<World>(shared_from_this());
    map->activate([weak] {
        // onAnimationsComplete is read when the animations end, not now; it is empty unless a name
        // is still to be chosen.
        auto self = weak.lock();
        if (self && self->onAnimationsComplete) self->onAnimationsComplete();
    }, shouldOpenBattleSetOverlay);
}

void World::beforeHide(const platform::SceneEvent& event) {
    // The listener goes first, so that an overlay closing later cannot activate the map of a
    // hidden scene.
    if (overlayClosedRemoveCallback) overlayClosedRemoveCallback();
    overlayClosedRemoveCallback = nullptr;
    if (map) map->deactivate();
    activated = false;
    Abstract::beforeHide(event);
}

void World::onDestroy(const platform::SceneEvent& event) {
    for (const auto& object : std::initializer_list<platform::DisplayObjectPtr>{map, accountProgress, versionText})
        if (object) object->removeSelf();
    map.reset();
    Abstract::onDestroy(event);
}

}  // namespace game::view::scene::campaign
