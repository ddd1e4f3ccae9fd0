#pragma once
// Development scene: the card, hero, spell and deck elements on one screen: cards flipping over and
// over, a tilted hand, the big card, heroes in every size, spell icons and a deck tile. Registered as
// "dev.CardGallery" (and as the game scene "dev.cardGallery").
#include <memory>

#include "core/application/view/Scene.h"

namespace game::view::scene::dev {

class CardGallery : public core::application::view::Scene {
public:
    static constexpr const char* REGISTRY_NAME = "dev.CardGallery";
    static constexpr double FLIP_MS = 1000, FLIP_EVERY_MS = 1500;

    CardGallery();

    // Builds the gallery into `group` (the scene's view when shown); the flips repeat while the
    // group lives.
    static void populate(const std::shared_ptr<platform::Group>& group);

protected:
    void onCreate(const platform::SceneEvent& event) override;
};

}  // namespace game::view::scene::dev
