#pragma once
// Base of every screen of both applications: the platform scene under "<app>.<short name>", the
// hooks of its create, show, hide and destroy events, the global scene events, and the two layers
// of view elements that the scene layer manager hands from scene to scene.
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "core/ProgrammingError.h"
#include "core/application/Model.h"
#include "core/application/layer/Layer.h"
#include "core/application/view/ViewController.h"
#include "platform/scene/Scene.h"

namespace core {
class Application;
}

namespace core::application::view {

struct SceneOptions {
    bool removeOnClose = true;  // a hidden scene is removed
};

class Scene : public platform::Scene {
public:
    Scene(std::string appName, std::string sceneName, SceneOptions options = {});
    ~Scene() override;

    // Enters the scene in the scene manager and listens to its events; the view manager runs it
    // once, right after building the scene.
    void enter();

    void setApp(const std::shared_ptr<Application>& app) { app_ = app; }
    void setController(std::shared_ptr<ViewController> controller) { controller_ = std::move(controller); }
    const std::string& getSceneName() const { return shortName_; }
    const std::string& getAppName() const { return appName_; }
    // The name in the scene manager: "<app>.<short name>".
    std::string fullName() const { return appName_ + "." + shortName_; }
    bool removeOnClose() const { return options_.removeOnClose; }

    bool hasController = false;
    bool isLoaded = false;
    layer::Layer foregroundLayer;
    layer::Layer backgroundLayer;
    // Filled by the scene layer manager; runs each time the scene has been fully shown, before onShow.
    std::function<void()> beforeOnShow;

protected:
    std::shared_ptr<Application> app() const { return app_.lock(); }
    const std::shared_ptr<ViewController>& controller() const { return controller_; }
    const SceneOptions& options() const { return options_; }

    // The application's model of that name; none is a programming error.
    ModelPtr getModel(const std::string& modelName) const;
    template <class T>
    std::shared_ptr<T> getModel(const std::string& modelName) const {
        auto typed = std::dynamic_pointer_cast<T>(getModel(modelName));
        if (!typed) throw ProgrammingError("invalid model access: " + modelName);
        return typed;
    }

    // Hooks; an override calls the base first.
    virtual void onCreate(const platform::SceneEvent&) {}
    virtual void beforeShow(const platform::SceneEvent&) {}
    virtual void onShow(const platform::SceneEvent&) {}
    virtual void beforeHide(const platform::SceneEvent&) {}
    virtual void onHide(const platform::SceneEvent&) {}
    virtual void onDestroy(const platform::SceneEvent&) {}

private:
    void handle(const platform::SceneEvent& event);
    void sendGlobal(const char* name);

    std::string appName_;
    std::string shortName_;
    SceneOptions options_;
    std::weak_ptr<Application> app_;
    std::shared_ptr<ViewController> controller_;
    bool entered_ = false;
};

using ScenePtr = std::shared_ptr<Scene>;

}  // namespace core::application::view
