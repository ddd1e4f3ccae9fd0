/*
 * Creates the main-menu buttons, picks their frames, and offers a helper that moves the game to
 * another scene. create calls init, which builds the button before setting its first state.
 */
#include "game/view/element/button/Main.h"

#include "core/Application.h"
#include "core/application/view/Manager.h"

namespace game::view::element::button {

void redirectGameView(const std::string& sceneName) {
    const auto& game = core::gameApplication();
    if (game && game->view) game->view->redirect(sceneName);
}

std::shared_ptr<Main> Main::create(MainOptions options) {
    auto button = platform::makeDisplayObject<Main>(std::move(options));
    button->init();
    return button;
}

Main::Main(MainOptions o) : Abstract("main", std::move(o.onPress), "png"), mainType(o.type.value_or("")) {}

void Main::init() {
    build();
    setState("active");
}

std::string Main::getImageName(const std::string& state) {
    // Any state but "on" and "pressed", such as "off", falls back to the "/active" frame.
    return mainType + (state == "on" || state == "pressed" ? "/on" : "/active");
}

}  // namespace game::view::element::button
