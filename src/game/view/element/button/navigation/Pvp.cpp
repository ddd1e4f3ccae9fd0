#include "game/view/element/button/navigation/Pvp.h"

#include "core/Application.h"
#include "core/ClassRegistry.h"
#include "core/application/view/Manager.h"

namespace game::view::element::button::navigation {

ORV_REGISTER_CLASS("game.view.element.button.navigation.Pvp", platform::DisplayObject, [] { return Pvp::create(); });
ORV_REGISTER_CLASS("game.view.element.button.navigation.Pvp", platform::DisplayObject,
                   [](const nlohmann::json& getDeckId) { return Pvp::create(getDeckId); });

std::shared_ptr<Pvp> Pvp::create(const nlohmann::json&) {
    auto button = platform::makeDisplayObject<Pvp>();
    button->init();
    return button;
}

Pvp::Pvp()
    : button::Main(button::MainOptions{TYPE, [] {
          auto app = core::gameApplication();
          if (!app || !app->view) return;
          core::application::view::RedirectOptions o;
          o.params = {{"close", "city"}};
          app->view->redirect(SCENE, o);
      }}) {}

}  // namespace game::view::element::button::navigation
