#pragma once
// Scene changes of one application with the hand-over of view elements: an element that the new
// scene declares is taken from the scene being left (or from the new scene's own earlier showing,
// or made new), re-initialised and laid above or below both scenes during the change.
#include <memory>
#include <string>

#include "core/application/view/Scene.h"
#include "platform/scene/SceneEffect.h"

namespace core::application::view {
struct RedirectOptions;
}

namespace core::application::layer {

class SceneLayerManager {
public:
    static constexpr const char* ZOOM_IN_IN_FADE = "zoomInInFade";
    static constexpr const char* CROSS_FADE = "crossFade";

    // Registers "zoomInInFade" for the current design area with the scene manager.
    explicit SceneLayerManager(std::string appName);

    // `currentScene` may be null or a scene of the other application; `options` are complete.
    void redirect(const std::shared_ptr<platform::Scene>& currentScene, const view::ScenePtr& newScene,
                  const std::string& newSceneName, const view::RedirectOptions& options);

    static platform::SceneEffect zoomInInFade(double designWidth, double designHeight);

private:
    // Hands over the element of one record; true when it was shared unchanged.
    bool handOver(Layer* source, Layer& target, const ViewElementFactoryData& record);

    std::string appName_;
    std::weak_ptr<view::Scene> showing_;
};

}  // namespace core::application::layer
