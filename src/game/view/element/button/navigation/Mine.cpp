/*
 * Registers and builds the menu button whose press redirects to the "mine" scene.
 */
#include "game/view/element/button/navigation/Mine.h"

#include "core/ClassRegistry.h"

namespace game::view::element::button::navigation {

ORV_REGISTER_CLASS("game.view.element.button.navigation.Mine", platform::DisplayObject, [] { return Mine::create(); });
ORV_REGISTER_CLASS("game.view.element.button.navigation.Mine", platform::DisplayObject,
                   [](const nlohmann::json& ignored) { return Mine::create(ignored); });

std::shared_ptr<Mine> Mine::create(const nlohmann::json&) {
    auto button = platform::makeDisplayObject<Mine>();
    button->init();
    return button;
}

// TYPE and SCENE happen to be equal here but serve different ends: one selects the button, the
// other the redirect target.
Mine::Mine() : button::Main(button::MainOptions{TYPE, [] { redirectGameView(SCENE); }}) {}

}  // namespace game::view::element::button::navigation
