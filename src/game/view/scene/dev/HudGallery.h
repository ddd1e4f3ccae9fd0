#pragma once
// Development scene: the HUD elements, small controls, switches and text elements on one screen
// with demonstration values, to check art and layout by eye; openDialog shows each general dialog
// over it. Registered as "dev.HudGallery" (a core::application::view::Scene).
#include <memory>
#include <string>
#include <vector>

#include "core/application/view/Scene.h"
#include "game/model/Character.h"
#include "game/model/inventory/Resources.h"

namespace game::view::scene::dev {

class HudGallery : public core::application::view::Scene {
public:
    static constexpr const char* REGISTRY_NAME = "dev.HudGallery";
    HudGallery();

    // The general dialogs the gallery opens, by overlay name.
    static const std::vector<std::string>& dialogNames();
    // Opens one of them with demonstration params through the game's view manager; false without one.
    static bool openDialog(const std::string& overlayName);

protected:
    void onCreate(const platform::SceneEvent& event) override;

private:
    std::shared_ptr<model::inventory::Resources> resources;
    std::shared_ptr<model::Character> character;
};

}  // namespace game::view::scene::dev
