/*
 * Changes scenes while view elements that both scenes declare live on instead of being rebuilt.
 * Each element the new scene declares is handed to its layer and put on the stage itself, and a
 * callback left in the scene later moves it into the scene's view. The transition depends on
 * whether an outgoing element already showed what the new scene wants.
 */
#include "core/application/layer/SceneLayerManager.h"

#include "core/ClassRegistry.h"
#include "core/application/view/Manager.h"
#include "platform/display/Display.h"
#include "platform/scene/SceneManager.h"

namespace core::application::layer {

platform::SceneEffect SceneLayerManager::zoomInInFade(double w, double h) {
    platform::SceneEffect e;
    e.concurrent = true;
    e.sceneAbove = false;
    e.leaving.easing = "outSine";
    e.leaving.from.alpha = 1;
    e.leaving.to.alpha = 0;
    // Doubling the scale about the origin while shifting by half the size keeps the centre in
    // place: with w = 1024, x = 512 ends at 2 * 512 - 512 = 512. The entering scene grows out of
    // that same centre.
    e.leaving.to.x = -w / 2;
    e.leaving.to.y = -h / 2;
    e.leaving.to.xScale = 2;
    e.leaving.to.yScale = 2;
    e.entering.easing = "outSine";
    e.entering.from.alpha = 0;
    e.entering.from.x = w / 2;
    e.entering.from.y = h / 2;
    e.entering.from.xScale = 0.001;
    e.entering.from.yScale = 0.001;
    e.entering.to.alpha = 1;
    e.entering.to.x = 0;
    e.entering.to.y = 0;
    e.entering.to.xScale = 1;
    e.entering.to.yScale = 1;
    return e;
}

SceneLayerManager::SceneLayerManager(std::string appName) : appName_(std::move(appName)) {
    const auto& display = platform::Display::current();
    // The content size is read once here, so the effect keeps the dimensions from construction.
    platform::SceneManager::current().registerEffect(ZOOM_IN_IN_FADE,
                                                     zoomInInFade(display.contentWidth(), display.contentHeight()));
}

bool SceneLayerManager::handOver(Layer* source, Layer& target, const ViewElementFactoryData& record) {
    const std::string& cls = record.className;
    platform::DisplayObjectPtr outgoing = source ? source->getViewElement(cls) : nullptr;
    // Compared before init below, which brings the element into the wanted state and would make
    // the answer meaningless.
    const bool shared = outgoing && asViewElement(outgoing, cls).isEqual(record.params);
    // Released before the target is asked: if source and target are the same layer, `own` comes
    // back null and the element is simply kept.
    if (source) source->setViewElement(cls, nullptr);

    platform::DisplayObjectPtr own = target.getViewElement(cls);
    platform::DisplayObjectPtr element;
    if (outgoing) {
        element = outgoing;
        // The new scene's own element from an earlier showing is superseded: release it.
        if (own && own != outgoing) own->removeSelf();
    } else if (own) {
        element = own;
    } else {
        element = ClassRegistry::instance().build<platform::DisplayObject>(cls);
    }
    target.setViewElement(cls, element);
    asViewElement(element, cls).init(record.params);
    platform::Display::current().stage()->insert(element);
    return shared;
}

void SceneLayerManager::redirect(const std::shared_ptr<platform::Scene>& currentScene, const view::ScenePtr& newScene,
                                 const std::string& newSceneName, const view::RedirectOptions& options) {
    showing_ = newScene;
    auto& scenes = platform::SceneManager::current();
    const double time = options.time.value_or(view::Manager::DEFAULT_REDIRECT_TIME_MS);
    const std::string fullName = appName_ + "." + newSceneName;

    if (!currentScene ||
        (!newScene->backgroundLayer.hasViewElementFactoryData() && !newScene->foregroundLayer.hasViewElementFactoryData())) {
        scenes.gotoScene(fullName, platform::GotoOptions{CROSS_FADE, time, options.params});
        return;
    }

    // Null when the current scene is of another type; elements then come from the new scene's own
    // layer or are built.
    auto current = std::dynamic_pointer_cast<view::Scene>(currentScene);
    bool anyShared = false;
    for (const auto& record : newScene->backgroundLayer.getFactoryDataForAllViewElements())
        anyShared = handOver(current ? &current->backgroundLayer : nullptr, newScene->backgroundLayer, record) || anyShared;
    // Raised between the two loops, so the scenes lie above the background elements and below the
    // foreground ones inserted next.
    scenes.stage()->toFront();
    for (const auto& record : newScene->foregroundLayer.getFactoryDataForAllViewElements())
        anyShared = handOver(current ? &current->foregroundLayer : nullptr, newScene->foregroundLayer, record) || anyShared;

    // The callback is stored in the scene itself, so a shared pointer would form a cycle and keep
    // the scene alive.
    std::weak_ptr<view::Scene> weak = newScene;
    newScene->beforeOnShow = [weak] {
        auto scene = weak.lock();
        if (!scene || !scene->view()) return;
        for (auto* layer : {&scene->backgroundLayer, &scene->foregroundLayer}) {
            for (const auto& record : layer->getFactoryDataForAllViewElements()) {
                if (auto element = layer->getViewElement(record.className)) scene->view()->insert(element);
            }
        }
    };
    scenes.gotoScene(fullName, platform::GotoOptions{anyShared ? ZOOM_IN_IN_FADE : CROSS_FADE, time, options.params});
}

}  // namespace core::application::layer
