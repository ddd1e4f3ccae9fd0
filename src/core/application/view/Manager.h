#pragma once
// The view manager of one application (its public `view`): scenes by short name, loaded on demand
// and changed through the scene layer manager, view controllers, memory warnings, and the overlay
// operations of the overlay layer manager.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/application/layer/OverlayLayerManager.h"

namespace platform {
class Scene;
}

namespace core {
class Application;
}

namespace core::application::layer {
class SceneLayerManager;
}

namespace core::application::view {

class Scene;

struct RedirectOptions {
    nlohmann::json params = nlohmann::json::object();
    std::optional<double> time;        // ms; 200 when absent
    std::function<void()> onComplete;  // `time` ms after the call; not when nothing changes
};

class Manager : public std::enable_shared_from_this<Manager> {
public:
    static constexpr double DEFAULT_REDIRECT_TIME_MS = 200;

    static std::shared_ptr<Manager> create(const std::shared_ptr<Application>& app);
    ~Manager();
    Manager(const Manager&) = delete;
    Manager& operator=(const Manager&) = delete;

    // Short scene name to the loaded scene.
    std::map<std::string, std::shared_ptr<Scene>> scenes;

    void redirect(const std::string& sceneName, RedirectOptions options = {});
    // Shows the scene "main" of `app` at once.
    static void redirectToApplication(const std::shared_ptr<Application>& app);
    void preloadScene(const std::string& sceneName);
    void removeScene(const std::string& sceneName);
    std::shared_ptr<Scene> getScene(const std::string& sceneName) const;
    // The scene the scene manager shows now (it may belong to the other application).
    std::shared_ptr<platform::Scene> getCurrentScene() const;
    std::optional<std::string> getCurrentSceneName() const;
    void removeAllScenes();
    void destroy();
    void shakeScreen();
    void memoryWarning();
    // Listens to memory warnings (again after a destroy) and lets the overlay layer manager register
    // its suspend listener again; run by every init chain.
    void startListening();

    void showOverlay(const std::string& overlayName, layer::OverlayOptions options = {});
    void hideOverlay(layer::OverlayOptions options = {});
    void queueOverlay(const std::string& overlayName, layer::OverlayOptions options = {});
    bool showQueuedOverlay(std::optional<std::string> overlayName = std::nullopt, double delay = 0);
    std::shared_ptr<layer::Overlay> getCurrentOverlay() const;
    std::shared_ptr<layer::OverlayLayerManager> getOverlayManager() const { return overlayLayerManager_; }

    // The class of a short scene name: ("game", "campaign.world") gives "game.view.scene.campaign.World".
    static std::string sceneClassPath(const std::string& appName, const std::string& sceneName);
    static std::string viewControllerClassPath(const std::string& appName, const std::string& sceneName);

private:
    explicit Manager(const std::shared_ptr<Application>& app);
    std::shared_ptr<Scene> loadScene(const std::string& sceneName);
    std::string appName() const { return appName_; }

    std::weak_ptr<Application> app_;
    std::string appName_;
    std::shared_ptr<layer::SceneLayerManager> sceneLayerManager_;
    std::shared_ptr<layer::OverlayLayerManager> overlayLayerManager_;
    std::uint64_t memoryListenerId_ = 0;
};

}  // namespace core::application::view
