#pragma once
// Development scene: every widget, box, frame and sprite-sheet button of the UI kit on one screen,
// in their states, to check the art and the layout by eye. Registered as "dev.WidgetGallery"
// (and as the game scene "dev.widgetGallery").
#include <memory>

#include "core/application/view/Scene.h"

namespace game::view::scene::dev {

class WidgetGallery : public core::application::view::Scene {
public:
    static constexpr const char* REGISTRY_NAME = "dev.WidgetGallery";

    WidgetGallery();

    // Builds the gallery into `group` (the scene's view when shown).
    static void populate(const std::shared_ptr<platform::Group>& group);

protected:
    void onCreate(const platform::SceneEvent& event) override;
};

}  // namespace game::view::scene::dev
