#pragma once
// Development scene: a tutorial step over a small screen, to check the step's parts by eye: the
// dimming, a highlighted card and a clickable button lifted above it, the tapping finger on the
// button, a dragging finger, and a text box with the tap-to-continue marker. Registered as
// "dev.TutorialGallery".
#include <memory>

#include "core/application/view/Scene.h"
#include "game/view/component/tutorial/TutorialOverlay.h"

namespace game::view::scene::dev {

class TutorialGallery : public core::application::view::Scene {
public:
    static constexpr const char* REGISTRY_NAME = "dev.TutorialGallery";
    TutorialGallery();

    const std::shared_ptr<component::tutorial::TutorialOverlay>& getStep() const { return step; }

protected:
    void onCreate(const platform::SceneEvent& event) override;
    void onDestroy(const platform::SceneEvent& event) override;

private:
    std::shared_ptr<component::tutorial::TutorialOverlay> step;
};

}  // namespace game::view::scene::dev
