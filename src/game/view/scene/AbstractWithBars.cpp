/*
 * Extends the base scene with a back arrow, a title, a top bar image and a bar in the foreground
 * layer. The constructor registers the lower bar as view element data, and onCreate() adds the top
 * image once. The arrow and the title are rebuilt or removed before each show, so changed options
 * take effect the next time. The arrow redirects directly to the scene named by "back", without
 * the base's leave question.
 */
#include "game/view/scene/AbstractWithBars.h"
#include "core/AssetLoader.h"

#include "core/Application.h"
#include "core/application/view/Manager.h"
#include "platform/display/Display.h"

namespace game::view::scene {
namespace {
// Runs before the base constructor, which then adds its own defaults to the same record.
nlohmann::json completed(nlohmann::json options) {
    if (!options.is_object()) options = nlohmann::json::object();
    if (!options.contains("back")) options["back"] = false;
    if (!options.contains("backParams")) options["backParams"] = nlohmann::json::object();
    if (!options.contains("title")) options["title"] = false;
    return options;
}
bool flag(const nlohmann::json& record, const char* key) {
    // Only a real boolean true counts; 1, "true" and an absent key all give false.
    auto it = record.find(key);
    return it != record.end() && it->is_boolean() && it->get<bool>();
}
}  // namespace

AbstractWithBars::AbstractWithBars(std::string sceneName, nlohmann::json options)
    : Abstract(std::move(sceneName), completed(std::move(options))) {
    // The navigation bar takes precedence when both flags are set. Either one puts data in the
    // foreground layer, which makes the base's onCreate() skip its "background" image.
    if (flag(sceneOptions, "showNavigation"))
        foregroundLayer.addViewElementFactoryData({NAVIGATION_BAR, {{"sceneName", getSceneName()}}});
    else if (flag(sceneOptions, "barBottom"))
        foregroundLayer.addViewElementFactoryData({BOTTOM_BAR, nullptr});
}

void AbstractWithBars::onCreate(const platform::SceneEvent& event) {
    // The base goes first, so its background is already in the view when the top bar is inserted.
    Abstract::onCreate(event);
    if (flag(sceneOptions, "barTop")) {
        const auto& display = platform::Display::current();
        barTop = core::AssetLoader::instance().newImageRect("game/assets/img/ui/content/bar_top.png", 1367, 103);
        barTop->x = (display.contentWidth() - 1367) / 2;
        barTop->y = 0;
        view()->insert(barTop);
    }
    // This flag comes from the parameters of the create event, not from the scene's options, and
    // is read just once per creation.
    if (event.params.is_object() && flag(event.params, "hideNavigationBar")) hideNavigationBar();
}

void AbstractWithBars::beforeShow(const platform::SceneEvent& event) {
    Abstract::beforeShow(event);
    if (!optionText("back").empty()) addBackButton();
    else removeBackButton();
    // An empty string still counts as a title and makes an empty text, whereas an empty "back"
    // gives no arrow.
    if (sceneOptions["title"].is_string()) addTitle();
    else removeTitle();
}

void AbstractWithBars::addBackButton() {
    removeBackButton();
    const std::string target = optionText("back");
    if (target.empty()) return;
    std::weak_ptr<platform::Scene> weak = weak_from_this();
    auto* self = this;
    // The target is copied when the arrow is made, but "backParams" is read at the press. A change
    // to those parameters while the scene is shown therefore counts, and a change of "back" needs
    // a new arrow.
    backButton = element::button::Arrow::create({.color = "green", .direction = "left", .onPress = [weak, self, target] {
                                                     if (weak.expired()) return;
                                                     auto application = self->app();
                                                     if (!application || !application->view) return;
                                                     core::application::view::RedirectOptions o;
                                                     const auto& p = self->sceneOptions["backParams"];
                                                     o.params = p.is_object() ? p : nlohmann::json::object();
                                                     application->view->redirect(target, o);
                                                 }});
    backButton->x = 5;
    backButton->y = 5;
    view()->insert(backButton);
}

void AbstractWithBars::removeBackButton() {
    if (backButton) backButton->removeSelf();
    backButton = nullptr;
}

void AbstractWithBars::addTitle() {
    // Drops the earlier text, so a caller can change the option and call this again to refresh the
    // title.
    removeTitle();
    const auto& t = sceneOptions["title"];
    // A call without a string title makes an empty text instead of failing on the conversion.
    titleText = core::widget::Text::create(t.is_string() ? t.get<std::string>() : "", {.width = 600,
                                                                                      .height = 90,
                                                                                      .multiline = false,
                                                                                      .fontSize = "header1",
                                                                                      .fontColor = "white",
                                                                                      .verticalAlign = "center",
                                                                                      .horizontalAlign = "center"});
    // Centres the 600 wide box: a display width of 1400 puts it at 400.
    titleText->x = (platform::Display::current().contentWidth() - 600) / 2;
    titleText->y = 0;
    view()->insert(titleText);
}

void AbstractWithBars::removeTitle() {
    if (titleText) titleText->removeSelf();
    titleText = nullptr;
}

void AbstractWithBars::showTitle() {
    if (titleText) titleText->isVisible = true;
}

void AbstractWithBars::hideTitle() {
    // The text stays in the view and showTitle() can bring it back. The next beforeShow() makes a
    // new text, which doesn't take over this flag.
    if (titleText) titleText->isVisible = false;
}

void AbstractWithBars::hideNavigationBar() {
    // The bar becomes transparent but stays in the layer; nothing here restores its alpha.
    if (auto bar = foregroundLayer.getViewElement(NAVIGATION_BAR)) bar->alpha = 0;
}

std::shared_ptr<core::widget::Button> AbstractWithBars::getBackKeyButton() const {
    if (!isLoaded) return nullptr;
    // The arrow wins over the close button when the scene has both.
    if (backButton) return backButton;
    return closeButton;
}

}  // namespace game::view::scene
