/*
 * Registers and builds the menu button whose press redirects to the "city" scene.
 */
#include "game/view/element/button/navigation/Home.h"

#include "core/ClassRegistry.h"

namespace game::view::element::button::navigation {

ORV_REGISTER_CLASS("game.view.element.button.navigation.Home", platform::DisplayObject, [] { return Home::create(); });
// Lets callers that hand an argument to their buttons create this one the same way; the argument
// has no effect on the result.
ORV_REGISTER_CLASS("game.view.element.button.navigation.Home", platform::DisplayObject,
                   [](const nlohmann::json& ignored) { return Home::create(ignored); });

std::shared_ptr<Home> Home::create(const nlohmann::json&) {
    auto button = platform::makeDisplayObject<Home>();
    button->init();
    return button;
}

Home::Home() : button::Main(button::MainOptions{TYPE, [] { redirectGameView(SCENE); }}) {}

}  // namespace game::view::element::button::navigation
