/*
 * Registers and builds the menu button whose press redirects to the vertical scroll list for card
 * upgrades.
 */
#include "game/view/element/button/navigation/CardUpgrade.h"

#include "core/ClassRegistry.h"

namespace game::view::element::button::navigation {

ORV_REGISTER_CLASS("game.view.element.button.navigation.CardUpgrade", platform::DisplayObject, [] { return CardUpgrade::create(); });
ORV_REGISTER_CLASS("game.view.element.button.navigation.CardUpgrade", platform::DisplayObject,
                   [](const nlohmann::json& ignored) { return CardUpgrade::create(ignored); });

// Runs init right after construction; an object made through the constructor alone would miss that
// step, so both registered factories go through here.
std::shared_ptr<CardUpgrade> CardUpgrade::create(const nlohmann::json&) {
    auto button = platform::makeDisplayObject<CardUpgrade>();
    button->init();
    return button;
}

CardUpgrade::CardUpgrade() : button::Main(button::MainOptions{TYPE, [] { redirectGameView(SCENE); }}) {}

}  // namespace game::view::element::button::navigation
