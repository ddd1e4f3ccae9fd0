/*
 * Keeps the loaded scenes of one application by short name and drives the platform's scene
 * manager, which knows the same scenes by full name. A redirect finds or builds the scene, lets
 * the scene layer manager carry out the change and then puts the stage layers back in order.
 * Removal takes a scene out of both places, whether it is asked for directly, by a memory warning
 * or by destroy. Overlay calls are passed on to the overlay layer manager.
 */
#include "core/application/view/Manager.h"

#include "core/Application.h"
#include "core/ClassRegistry.h"
#include "core/TaggedTimer.h"
#include "core/application/layer/SceneLayerManager.h"
#include "core/application/layer/StageLayers.h"
#include "core/application/view/Scene.h"
#include "core/helper/Animator.h"
#include "core/helper/stringHelper.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene/SceneManager.h"

namespace core::application::view {

// Only the part after the last dot is capitalised; a name without a dot has an empty head, so
// ("game", "main") gives "game.view.scene.Main".
std::string Manager::sceneClassPath(const std::string& appName, const std::string& sceneName) {
    const auto dot = sceneName.rfind('.');
    const std::string head = dot == std::string::npos ? "" : sceneName.substr(0, dot + 1);
    const std::string last = dot == std::string::npos ? sceneName : sceneName.substr(dot + 1);
    return appName + ".view.scene." + head + helper::stringHelper::firstCharacterToUpper(std::string_view(last));
}

// Same split as sceneClassPath under another root: ("game", "campaign.world") gives
// "game.viewController.campaign.World".
std::string Manager::viewControllerClassPath(const std::string& appName, const std::string& sceneName) {
    const auto dot = sceneName.rfind('.');
    const std::string head = dot == std::string::npos ? "" : sceneName.substr(0, dot + 1);
    const std::string last = dot == std::string::npos ? sceneName : sceneName.substr(dot + 1);
    return appName + ".viewController." + head + helper::stringHelper::firstCharacterToUpper(std::string_view(last));
}

Manager::Manager(const std::shared_ptr<Application>& app) : app_(app), appName_(app->getName()) {}

std::shared_ptr<Manager> Manager::create(const std::shared_ptr<Application>& app) {
    std::shared_ptr<Manager> manager(new Manager(app));
    // The overlay layer manager must exist before startListening, which calls it. Listening cannot
    // start in the constructor either, because weak_from_this is empty until a shared pointer owns
    // the manager.
    manager->overlayLayerManager_ = layer::OverlayLayerManager::create();
    manager->startListening();
    platform::SceneManager::current().setRecycleOnSceneChange(false);
    return manager;
}

Manager::~Manager() {
    // The manager may be destroyed after the runtime, so the runtime is asked for only while it
    // exists.
    if (memoryListenerId_ != 0 && platform::Runtime::exists())
        platform::Runtime::current().events().removeEventListener(memoryListenerId_);
}

void Manager::startListening() {
    // An id of 0 means not listening, so repeated calls add no second listener. The listener holds
    // the manager weakly and does not keep it alive.
    if (memoryListenerId_ == 0) {
        std::weak_ptr<Manager> weak = weak_from_this();
        memoryListenerId_ = platform::Runtime::current().events().addEventListener(
            platform::event::MEMORY_WARNING, [weak](const platform::Event&) {
                if (auto self = weak.lock()) self->memoryWarning();
                return false;
            });
    }
    overlayLayerManager_->registerSuspendListenerAgain();
}

std::shared_ptr<Scene> Manager::loadScene(const std::string& sceneName) {
    auto app = app_.lock();
    auto& registry = ClassRegistry::instance();
    auto scene = registry.build<Scene>(sceneClassPath(appName_, sceneName));
    // The scene's own names must agree with the requested ones: `scenes` is keyed by the short
    // name, while removeScene looks the scene up in the scene manager by fullName.
    if (scene->getSceneName() != sceneName || scene->getAppName() != appName_)
        throw ProgrammingError("Scene " + sceneClassPath(appName_, sceneName) + " names itself " + scene->fullName());
    // The application is set before the controller is built, since the controller receives the
    // scene, and before enter, since the event handling uses the application. A failure up to here
    // leaves the scene unregistered in both places.
    scene->setApp(app);
    if (scene->hasController) {
        scene->setController(registry.build<ViewController>(viewControllerClassPath(appName_, sceneName), app, scene));
    }
    scene->enter();
    scenes[sceneName] = scene;
    return scene;
}

void Manager::redirect(const std::string& sceneName, RedirectOptions options) {
    // Built at the first redirect and kept; its constructor registers an effect for the design
    // area current at that moment.
    if (!sceneLayerManager_) sceneLayerManager_ = std::make_shared<layer::SceneLayerManager>(appName_);
    if (options.params.is_null()) options.params = nlohmann::json::object();
    // Tests for absence, not for zero: a `time` of 0 stays 0 and means an immediate change.
    if (!options.time) options.time = DEFAULT_REDIRECT_TIME_MS;

    auto it = scenes.find(sceneName);
    auto scene = it != scenes.end() ? it->second : loadScene(sceneName);

    auto& sceneManager = platform::SceneManager::current();
    auto current = sceneManager.currentScene();
    // When the scene is already shown, the new params are dropped along with the rest of the
    // options.
    if (current && current == scene) return;

    sceneLayerManager_->redirect(current, scene, sceneName, options);
    // restack keeps the order within the floating band, so the overlay layer gets its turn after
    // it to come to the front of that band.
    layer::restack();
    overlayLayerManager_->updateLayering();
    if (options.onComplete) {
        // Runs on a timer of its own, not on the scene's shown event, so the callback must not
        // rely on onShow having run.
        timer().performWithDelay(*options.time, [fn = options.onComplete](const platform::TimerEvent&) { fn(); });
    }
}

void Manager::redirectToApplication(const std::shared_ptr<Application>& app) {
    RedirectOptions immediately;
    immediately.time = 0;
    app->view->redirect("main", std::move(immediately));
}

void Manager::preloadScene(const std::string& sceneName) {
    // The scene has to be built and entered first, because the scene manager is then asked for it
    // by its full name.
    auto scene = getScene(sceneName);
    if (!scene) scene = loadScene(sceneName);
    platform::SceneManager::current().loadScene(scene->fullName());
}

void Manager::removeScene(const std::string& sceneName) {
    auto it = scenes.find(sceneName);
    if (it == scenes.end()) return;
    auto scene = it->second;
    // Erased before the scene manager is called, so a removal that leads back here for the same
    // name finds nothing and returns. The local pointer keeps the scene alive meanwhile.
    scenes.erase(it);
    auto& sceneManager = platform::SceneManager::current();
    // Another scene may stand under this full name by now; only the one taken from the map is
    // removed.
    if (sceneManager.getScene(scene->fullName()) == scene) sceneManager.removeScene(scene->fullName());
}

std::shared_ptr<Scene> Manager::getScene(const std::string& sceneName) const {
    auto it = scenes.find(sceneName);
    return it == scenes.end() ? nullptr : it->second;
}

std::shared_ptr<platform::Scene> Manager::getCurrentScene() const {
    return platform::SceneManager::current().currentScene();
}

std::optional<std::string> Manager::getCurrentSceneName() const {
    return platform::SceneManager::current().getSceneName("current");
}

void Manager::removeAllScenes() {
    // The names are copied first because removeScene erases from the map being walked.
    std::vector<std::string> names;
    for (const auto& [name, scene] : scenes) names.push_back(name);
    for (const auto& name : names) removeScene(name);
    RedirectOptions immediately;
    immediately.time = 0;
    redirect("empty", std::move(immediately));
}

void Manager::destroy() {
    if (memoryListenerId_ != 0) {
        platform::Runtime::current().events().removeEventListener(memoryListenerId_);
        // Back to 0 so that startListening can register again and the destructor does not remove
        // the listener twice.
        memoryListenerId_ = 0;
    }
    removeAllScenes();
}

void Manager::shakeScreen() {
    helper::animator().shake(platform::SceneManager::current().stage());
}

void Manager::memoryWarning() {
    const auto current = getCurrentSceneName();
    std::vector<std::string> names;
    for (const auto& [name, scene] : scenes)
        if (!current || scene->fullName() != *current) names.push_back(name);
    for (const auto& name : names) removeScene(name);
}

void Manager::showOverlay(const std::string& overlayName, layer::OverlayOptions options) {
    overlayLayerManager_->showOverlay(overlayName, std::move(options));
}

void Manager::hideOverlay(layer::OverlayOptions options) {
    overlayLayerManager_->hideOverlay(std::move(options));
}

void Manager::queueOverlay(const std::string& overlayName, layer::OverlayOptions options) {
    overlayLayerManager_->queueOverlay(overlayName, std::move(options));
}

bool Manager::showQueuedOverlay(std::optional<std::string> overlayName, double delay) {
    return overlayLayerManager_->showQueuedOverlay(std::move(overlayName), delay);
}

std::shared_ptr<layer::Overlay> Manager::getCurrentOverlay() const {
    return overlayLayerManager_->getCurrentOverlay();
}

}  // namespace core::application::view
