/*
 * Connects a scene to the scene manager and turns each platform event into a hook call and, except
 * for destroy, a global event. The global event comes before the hook in the "will" phases and
 * after it for create and the "did" phases, so listeners hear of a coming change first and of a
 * finished one last.
 */
#include "core/application/view/Scene.h"

#include "core/Application.h"
#include "core/GlobalEvent.h"
#include "core/application/view/Manager.h"
#include "platform/scene/SceneManager.h"

namespace core::application::view {

Scene::Scene(std::string appName, std::string sceneName, SceneOptions options)
    : appName_(std::move(appName)), shortName_(std::move(sceneName)), options_(options) {}

Scene::~Scene() = default;

void Scene::enter() {
    // The flag is never reset, so a scene can be entered only once; after its removal the view
    // manager builds a new one.
    if (entered_) return;
    entered_ = true;
    auto self = std::static_pointer_cast<Scene>(shared_from_this());
    platform::SceneManager::current().addScene(fullName(), self);
    // The scene owns these listeners, so a strong pointer in them would keep it alive through
    // itself.
    std::weak_ptr<Scene> weak = self;
    for (const char* name : {"create", "show", "hide", "destroy"}) {
        addEventListener(name, [weak](const platform::SceneEvent& e) {
            if (auto scene = weak.lock()) scene->handle(e);
        });
    }
}

ModelPtr Scene::getModel(const std::string& modelName) const {
    auto application = app();
    if (!application) throw ProgrammingError("invalid model access: " + modelName);
    auto model = application->findModel(modelName);
    if (!model) throw ProgrammingError("invalid model access: " + modelName);
    return model;
}

void Scene::sendGlobal(const char* name) {
    globalEvent().sendEvent(name, view(), nlohmann::json{{"sceneName", shortName_}});
}

void Scene::handle(const platform::SceneEvent& event) {
    if (event.name == "create") {
        onCreate(event);
        sendGlobal("SceneCreated");
    } else if (event.name == "show" && event.phase == "will") {
        sendGlobal("SceneShowing");
        beforeShow(event);
    } else if (event.name == "show" && event.phase == "did") {
        if (beforeOnShow) beforeOnShow();
        onShow(event);
        sendGlobal("SceneShown");
    } else if (event.name == "hide" && event.phase == "will") {
        sendGlobal("SceneHiding");
        beforeHide(event);
    } else if (event.name == "hide" && event.phase == "did") {
        onHide(event);
        sendGlobal("SceneHid");
        // Comes last because it drops the view manager's reference; the pointer locked in the
        // listener keeps this object valid until handle returns.
        if (options_.removeOnClose) {
            if (auto application = app(); application && application->view) application->view->removeScene(shortName_);
        }
    } else if (event.name == "destroy") {
        onDestroy(event);
        // Follows onDestroy, so the hook still finds the listeners and both layers in place.
        removeEventListeners();
        foregroundLayer.clear();
        backgroundLayer.clear();
    }
}

}  // namespace core::application::view
