/*
 * Registers and builds the menu button whose press redirects to the "campaign.world" scene.
 */
#include "game/view/element/button/navigation/Campaign.h"

#include "core/ClassRegistry.h"

namespace game::view::element::button::navigation {

ORV_REGISTER_CLASS("game.view.element.button.navigation.Campaign", platform::DisplayObject, [] { return Campaign::create(); });
// Second factory under the same name, for callers that pass one JSON argument; the value is
// dropped, so both factories give the same button.
ORV_REGISTER_CLASS("game.view.element.button.navigation.Campaign", platform::DisplayObject,
                   [](const nlohmann::json& ignored) { return Campaign::create(ignored); });

std::shared_ptr<Campaign> Campaign::create(const nlohmann::json&) {
    auto button = platform::makeDisplayObject<Campaign>();
    button->init();
    return button;
}

Campaign::Campaign() : button::Main(button::MainOptions{TYPE, [] { redirectGameView(SCENE); }}) {}

}  // namespace game::view::element::button::navigation
