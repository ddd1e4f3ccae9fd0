#pragma once
// Development scene: the scrolling widgets on one screen to try them by hand and check them by eye:
// a virtualised list of numbered tiles, a pan-and-zoom view over a grid, and a paged list with its
// page dots and arrows. Registered as "dev.ScrollGallery" (and as the game scene "dev.scrollGallery").
#include <memory>

#include "core/application/view/Scene.h"
#include "platform/display/Group.h"

namespace game::view::scene::dev {

class ScrollGallery : public core::application::view::Scene {
public:
    static constexpr const char* REGISTRY_NAME = "dev.ScrollGallery";

    ScrollGallery();

    // Builds the gallery into `group` (the scene's view when shown). What it builds keeps itself
    // alive through the group.
    static void populate(const std::shared_ptr<platform::Group>& group);

protected:
    void onCreate(const platform::SceneEvent& event) override;
    void onShow(const platform::SceneEvent& event) override;
    void onHide(const platform::SceneEvent& event) override;
};

}  // namespace game::view::scene::dev
