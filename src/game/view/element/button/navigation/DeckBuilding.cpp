/*
 * Registers and builds the menu button whose press redirects to the deck editing selection.
 */
#include "game/view/element/button/navigation/DeckBuilding.h"

#include "core/ClassRegistry.h"

namespace game::view::element::button::navigation {

ORV_REGISTER_CLASS("game.view.element.button.navigation.DeckBuilding", platform::DisplayObject, [] { return DeckBuilding::create(); });
ORV_REGISTER_CLASS("game.view.element.button.navigation.DeckBuilding", platform::DisplayObject,
                   [](const nlohmann::json& ignored) { return DeckBuilding::create(ignored); });

std::shared_ptr<DeckBuilding> DeckBuilding::create(const nlohmann::json&) {
    auto button = platform::makeDisplayObject<DeckBuilding>();
    button->init();
    return button;
}

// The press handler captures nothing, because SCENE is a static constant; it therefore holds no
// reference to the button and does not affect its lifetime.
DeckBuilding::DeckBuilding() : button::Main(button::MainOptions{TYPE, [] { redirectGameView(SCENE); }}) {}

}  // namespace game::view::element::button::navigation
