/*
 * Registers and builds the menu button whose press redirects to the "library" scene.
 */
#include "game/view/element/button/navigation/Library.h"

#include "core/ClassRegistry.h"

namespace game::view::element::button::navigation {

ORV_REGISTER_CLASS("game.view.element.button.navigation.Library", platform::DisplayObject, [] { return Library::create(); });
ORV_REGISTER_CLASS("game.view.element.button.navigation.Library", platform::DisplayObject,
                   [](const nlohmann::json& ignored) { return Library::create(ignored); });

// The parameter is unnamed because it is unused; init follows construction here, so creating the
// button any other way would leave it out.
std::shared_ptr<Library> Library::create(const nlohmann::json&) {
    auto button = platform::makeDisplayObject<Library>();
    button->init();
    return button;
}

Library::Library() : button::Main(button::MainOptions{TYPE, [] { redirectGameView(SCENE); }}) {}

}  // namespace game::view::element::button::navigation
