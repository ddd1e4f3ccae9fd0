/*
 * Registers the shop navigation button under its class name, with one factory that takes no
 * argument and one that takes JSON, and builds it so that a press redirects to the scene in SCENE.
 */
#include "game/view/element/button/navigation/Shop.h"

#include "core/ClassRegistry.h"

namespace game::view::element::button::navigation {

ORV_REGISTER_CLASS("game.view.element.button.navigation.Shop", platform::DisplayObject, [] { return Shop::create(); });
ORV_REGISTER_CLASS("game.view.element.button.navigation.Shop", platform::DisplayObject,
                   [](const nlohmann::json& ignored) { return Shop::create(ignored); });

std::shared_ptr<Shop> Shop::create(const nlohmann::json&) {
    auto button = platform::makeDisplayObject<Shop>();
    button->init();
    return button;
}

Shop::Shop() : button::Main(button::MainOptions{TYPE, [] { redirectGameView(SCENE); }}) {}

}  // namespace game::view::element::button::navigation
