/*
 * Gives a scene its background, its close button and the way out through that button. The
 * constructor completes the options record, and the later steps read their settings from it. The
 * background is made once in onCreate(), while the close button is rebuilt or removed before each
 * show. A press on it, or on the back key while the scene is loaded, goes through
 * showLeaveQuestion() to leaveScreen(), which redirects to the scene named by "close".
 */
#include "game/view/scene/Abstract.h"
#include "core/AssetLoader.h"

#include "core/Application.h"
#include "core/application/view/Manager.h"
#include "game/model/Translate.h"
#include "game/view/overlay/general/Callback.h"
#include "platform/display/Display.h"

namespace game::view::scene {
namespace {
// A missing or non-boolean "removeOnClose" leaves the default of SceneOptions in force.
core::application::view::SceneOptions baseOptions(const nlohmann::json& options) {
    core::application::view::SceneOptions o;
    if (options.is_object())
        if (auto it = options.find("removeOnClose"); it != options.end() && it->is_boolean()) o.removeOnClose = *it;
    return o;
}

nlohmann::json completed(nlohmann::json options) {
    if (!options.is_object()) options = nlohmann::json::object();
    const nlohmann::json defaults = {{"close", false}, {"closeParams", nlohmann::json::object()},
                                     {"closeIcon", "close"}, {"background", false}};
    // Only absent keys are filled; a key that is present keeps its value, even null.
    for (const auto& [key, value] : defaults.items())
        if (!options.contains(key)) options[key] = value;
    return options;
}
}  // namespace

// The base class is initialised before the member, so baseOptions() reads the record before it is
// moved into sceneOptions.
Abstract::Abstract(std::string sceneName, nlohmann::json options)
    : Scene("game", std::move(sceneName), baseOptions(options)), sceneOptions(completed(std::move(options))) {
    // The member is wrapped in a function because the button doesn't exist yet and is replaced on
    // later shows.
    extendTutorialData({{"closeButton", [this] { return core::helper::tutorialHelper::TutorialMember(closeButton); }}});
}

std::string Abstract::optionText(const char* key) const {
    auto it = sceneOptions.find(key);
    return it != sceneOptions.end() && it->is_string() ? it->get<std::string>() : "";
}

void Abstract::onCreate(const platform::SceneEvent& event) {
    const std::string name = optionText("background");
    // The image is left out when either layer has view element data. Derived constructors that add
    // such data, for a navigation bar for example, therefore turn this option off.
    if (!name.empty() && !foregroundLayer.hasViewElementFactoryData() && !backgroundLayer.hasViewElementFactoryData()) {
        const auto& display = platform::Display::current();
        background = core::AssetLoader::instance().newImageRect("game/assets/img/ui/content/background/" + name + ".jpg", BACKGROUND_WIDTH,
                                             BACKGROUND_HEIGHT);
        // Centres the image; x is negative on a narrower display: a width of 1167 gives -100,
        // cutting 100 off each side.
        background->x = (display.contentWidth() - BACKGROUND_WIDTH) / 2;
        background->y = 0;
        view()->insert(1, background);
    }
    Scene::onCreate(event);
}

void Abstract::beforeShow(const platform::SceneEvent& event) {
    Scene::beforeShow(event);
    if (!optionText("close").empty()) addCloseButton();
    else removeCloseButton();
}

void Abstract::onShow(const platform::SceneEvent& event) {
    Scene::onShow(event);
    isLoaded = true;
}

void Abstract::beforeHide(const platform::SceneEvent& event) {
    Scene::beforeHide(event);
    isLoaded = false;
}

void Abstract::addCloseButton() {
    // Removing the old button first keeps repeated calls from leaving two in the view.
    removeCloseButton();
    if (optionText("close").empty()) return;
    std::string icon = optionText("closeIcon");
    auto* self = this;
    // The button doesn't own the scene. The weak pointer tells whether the scene still lives, and
    // `self` is used only after that test.
    std::weak_ptr<platform::Scene> weak = weak_from_this();
    closeButton = element::button::Icon::create({.icon = icon.empty() ? "close" : icon, .onPress = [weak, self] {
                                                     if (!weak.expired()) self->showLeaveQuestion();
                                                 }});
    const auto& display = platform::Display::current();
    closeButton->x = display.contentWidth() - closeButton->contentWidth() - 5;
    closeButton->y = 5;
    closeButton->setBorder(0);
    view()->insert(closeButton);
}

void Abstract::removeCloseButton() {
    if (closeButton) closeButton->removeSelf();
    closeButton = nullptr;
}

void Abstract::showLeaveQuestion() {
    std::string question = optionText("leaveQuestion");
    if (question.empty()) question = model::translate("general", "leaveWithoutSaving");
    // The default answer is false, so a scene leaves at once unless it overrides the test.
    if (!shouldShowLeaveQuestion()) {
        leaveScreen();
        return;
    }
    auto application = app();
    if (!application || !application->view) return;
    std::weak_ptr<platform::Scene> weak = weak_from_this();
    auto* self = this;
    core::application::layer::OverlayOptions o;
    // The answer arrives after this function has returned, so the scene's lifetime is tested
    // again.
    o.params = {{"text", question}, {"onYes", overlay::general::callbackParam([weak, self] {
                                         if (!weak.expired()) self->leaveScreen();
                                     })}};
    application->view->showOverlay("general.Question", o);
}

void Abstract::leaveScreen() {
    auto application = app();
    if (!application || !application->view) return;
    core::application::view::RedirectOptions o;
    auto params = sceneOptions.find("closeParams");
    // "closeParams" of another type than an object is replaced by an empty one.
    o.params = params != sceneOptions.end() && params->is_object() ? *params : nlohmann::json::object();
    application->view->redirect(optionText("close"), o);
}

std::shared_ptr<core::widget::Button> Abstract::getBackKeyButton() const {
    if (!isLoaded) return nullptr;
    return closeButton;
}

bool Abstract::pressBackKeyButton() {
    // The call is virtual, so a derived scene's choice of button is the one pressed.
    auto button = getBackKeyButton();
    if (!button) return false;
    button->triggerPressEvent();
    return true;
}

}  // namespace game::view::scene
