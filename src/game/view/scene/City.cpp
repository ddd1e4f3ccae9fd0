/*
 * Builds the town screen in onCreate and replays its entrance on each showing. The constructor
 * only registers the bars with the foreground layer; the map, buttons and texts are made in
 * onCreate, which then creates the CityTransition over them. beforeShow gives the transition a
 * fresh list of objects and prepares it, onShow starts it and beforeHide cancels it. A listener
 * for closed overlays lives from beforeShow to beforeHide and runs the tutorial checks before
 * asking for the next queued overlay.
 */
#include "game/view/scene/City.h"

#include "core/Application.h"
#include "core/ClassRegistry.h"
#include "core/application/view/Manager.h"
#include "game/controller/Audio.h"
#include "game/controller/Tutorial.h"
#include "game/model/Download.h"
#include "game/model/Translate.h"
#include "game/view/element/button/Text.h"
#include "gameconfig.h"
#include "lobby/controller/Application.h"
#include "platform/display/Display.h"

namespace game::view::scene {

ORV_REGISTER_CLASS("game.view.scene.City", core::application::view::Scene, [] { return std::make_shared<City>(); });

// With removeOnClose false the show and hide handlers can run many times for one onCreate, so what
// beforeShow registers has to be released in beforeHide.
City::City() : AbstractWithBars("city", {{"removeOnClose", false}}) {
    hasController = true;
    foregroundLayer.addViewElementFactoryData({MAIN_NAVI, {{"left", {"campaign", "pvp"}}, {"right", {"shop"}}}});
    foregroundLayer.addViewElementFactoryData({NAVIGATION_BAR, {{"sceneName", "city"}}});
    foregroundLayer.addViewElementFactoryData({RESOURCE_BAR, {{"alignment", "right"}, {"premium", true}, {"gold", true}}});
    // Passed as a lambda because map is still null here; onCreate fills it later.
    extendTutorialData({{"map", [this] { return core::helper::tutorialHelper::TutorialMember(map); }}});
}

// Looked up by name on each call, as the scene keeps no pointer to the bar. The cast gives null
// for an element of another type, and hudObjects tests for null.
std::shared_ptr<component::city::MainNavi> City::getNavigation() const {
    return std::dynamic_pointer_cast<component::city::MainNavi>(const_cast<City*>(this)->foregroundLayer.getViewElement(MAIN_NAVI));
}

std::shared_ptr<element::ResourceBar> City::getResourceBar() const {
    return std::dynamic_pointer_cast<element::ResourceBar>(const_cast<City*>(this)->foregroundLayer.getViewElement(RESOURCE_BAR));
}

void City::onCreate(const platform::SceneEvent& event) {
    AbstractWithBars::onCreate(event);
    const auto& display = platform::Display::current();
    const double width = display.contentWidth();
    content = platform::Group::create();
    // Centres the background on the display: one that is 200 wider starts at x = -100. Map and
    // labels both go into this group and share the shift, while the buttons and texts are inserted
    // straight into the view.
    content->x = -(BACKGROUND_WIDTH - width) / 2;
    view()->insert(content);
    map = component::city::Map::create();
    content->insert(map);

    account = element::account::AccountProgress::create({.interactive = true});
    view()->insert(account);
    std::weak_ptr<model::Download> dl;
    if (auto game = app()) dl = game->getModel<model::Download>("download");
    downloadModel = dl;
    download = component::download::BackgroundLoadingButton::create(dl.lock());
    download->x = 5;
    // Leaves 14 below the button: a display 640 high and a button 50 high give y = 576.
    download->y = display.contentHeight() - 14 - download->contentHeight();
    download->isVisible = false;
    view()->insert(download);

    const double belowAccount = account->y + account->contentHeight() + 10;
    settingsButton = element::button::Icon::create({.icon = "settings", .onPress = [] {
                                                        auto g = core::gameApplication();
                                                        if (g && g->view) g->view->showOverlay("settings.menu.Default");
                                                    }});
    settingsButton->x = 20;
    settingsButton->y = belowAccount;
    view()->insert(settingsButton);
    // A strong pointer in the handler would form a cycle, since the scene holds the button. The
    // raw pointer is used only after the weak one has shown that the scene still exists.
    std::weak_ptr<platform::Scene> weak = weak_from_this();
    auto* self = this;
    questionMarkButton = element::button::Icon::create({.icon = "questionmark", .onPress = [weak, self] {
                                                            if (!weak.expired() && self->transition) self->transition->showLabels();
                                                        }});
    questionMarkButton->x = 20;
    questionMarkButton->y = settingsButton->y + settingsButton->contentHeight() + 10;
    view()->insert(questionMarkButton);


    labels = component::city::CityLabels::create();
    content->insert(labels);

    versionText = core::widget::Text::create(model::translate("version", "city", {{"version", gameconfig().version}}),
                                             {.width = 200,
                                              .height = 60,
                                              .multiline = true,
                                              .fontSize = "text",
                                              .fontColor = "black",
                                              .verticalAlign = "center",
                                              .horizontalAlign = "center",
                                              .borderColor = "black"});
    // Right-aligned by the text's own width, so this has to follow its creation.
    versionText->x = width - versionText->contentWidth();
    versionText->y = belowAccount;
    view()->insert(versionText);
    if (gameconfig().environment == "dev") addDevelopmentButtons();

    // Has to come after the views above, because hudObjects reads the fields they are stored in.
    transition = std::make_shared<component::city::CityTransition>(std::vector<platform::DisplayObjectPtr>{labels}, hudObjects());
    followDownloadStatus();
}

// Placed from right to left: on a display 1024 wide, a restart button 50 wide gets x = 964 and a
// test button 80 wide gets x = 874. hudObjects leaves both out, so the transition is not given
// them.
void City::addDevelopmentButtons() {
    // Under the version text at the right edge, clear of the navigation.
    const double top = versionText ? versionText->y + versionText->contentHeight() + 10 : 100;
    auto restart = element::button::Icon::create({.icon = "close", .onPress = [] {
                                                      auto lobby = core::lobbyApplication();
                                                      auto c = lobby ? lobby->getController<lobby::controller::Application>("application") : nullptr;
                                                      if (c) c->restart();
                                                  }});
    restart->x = platform::Display::current().contentWidth() - 10 - restart->contentWidth();
    restart->y = top;
    view()->insert(restart);
    auto test = element::button::Text::create({.color = "red", .text = "Test", .onPress = [] {
                                                   auto g = core::gameApplication();
                                                   if (g && g->view) g->view->redirect("sandbox");
                                               }});
    test->x = restart->x - 10 - test->contentWidth();
    test->y = top;
    view()->insert(test);
    devButtons = {test, restart};
}

// Without a download model the button simply stays hidden. The subscription is keyed by this
// scene, and onDestroy removes it with the same key.
void City::followDownloadStatus() {
    auto dl = downloadModel.lock();
    if (!dl) return;
    std::weak_ptr<component::download::BackgroundLoadingButton> weakButton = download;
    // Hidden until the first notice (10 ms after a change), never shown at subscription.
    dl->downloadStatus.subscribe(
        [weakButton](int status, int) {
            if (auto b = weakButton.lock()) b->isVisible = status != core::application::DownloadModel::DONE;
        },
        this, false);
}

// Collected anew on each call, so bars and buildings that appeared since the last call are
// included. Missing bars are skipped, but the objects made in onCreate are added untested, so call
// it only after they exist.
std::vector<platform::DisplayObjectPtr> City::hudObjects() const {
    std::vector<platform::DisplayObjectPtr> list = {versionText};
    if (auto bar = getResourceBar()) list.push_back(bar);
    if (auto navi = getNavigation()) list.push_back(navi);
    list.insert(list.end(), {settingsButton, questionMarkButton, account, download});
    if (map)
        for (const auto& building : map->getLogicBuildings()) {
            list.push_back(building->getHUD());
            list.push_back(building->getTimerContainer());
        }
    return list;
}

void City::beforeShow(const platform::SceneEvent& event) {
    AbstractWithBars::beforeShow(event);
    // Anything but a JSON object is stored as an empty object, so readers of getShownParams can
    // rely on the type.
    shownParams = event.params.is_object() ? event.params : nlohmann::json::object();
    transition->setHudObjects(hudObjects());
    transition->prepare();
    if (auto game = app())
        if (auto audio = game->getController<controller::Audio>("audio")) audio->playMusic("main");
    // Drops a listener left from an earlier showing; two of them would run the checks twice for
    // each closed overlay.
    if (overlayClosedRemover) overlayClosedRemover();
    std::weak_ptr<platform::Scene> weak = weak_from_this();
    overlayClosedRemover = core::globalEvent().addListener("OverlayClosed", [weak](const auto&, const nlohmann::json&) {
        auto self = std::static_pointer_cast<City>(weak.lock());
        if (!self) return;
        self->runTutorialChecks();
        if (auto game = self->app(); game && game->view) game->view->showQueuedOverlay();
    });
}

void City::runTutorialChecks() {
    auto checks = controller::Tutorial::ofGame();
    if (!checks) return;
    checks->checkPostNameInputState();
    checks->checkBoosterState();
    checks->checkEndState();
}

void City::onShow(const platform::SceneEvent& event) {
    AbstractWithBars::onShow(event);
    runTutorialChecks();
    if (auto game = app(); game && game->view) game->view->showQueuedOverlay();
    map->onShow();
    // nlohmann's value() throws on anything but an object, hence the type test first.
    const bool hasLabels = event.params.is_object() && event.params.value("showLabels", false);
    transition->start(hasLabels);
}

void City::beforeHide(const platform::SceneEvent& event) {
    AbstractWithBars::beforeHide(event);
    if (overlayClosedRemover) overlayClosedRemover();
    // Cleared so that onDestroy, which tests the remover too, does not call it a second time.
    overlayClosedRemover = nullptr;
    map->onHide();
    transition->cancel();
}

void City::onDestroy(const platform::SceneEvent& event) {
    if (overlayClosedRemover) overlayClosedRemover();
    overlayClosedRemover = nullptr;
    if (map) map->removeSelf();
    if (transition) transition->clear();
    if (account) account->removeSelf();
    // The model is held weakly and may be gone already; then there is no subscription left to
    // remove.
    if (auto dl = downloadModel.lock()) dl->downloadStatus.unsubscribe(this);
    if (download) download->removeSelf();
    if (versionText) versionText->removeSelf();
    AbstractWithBars::onDestroy(event);
}

}  // namespace game::view::scene
