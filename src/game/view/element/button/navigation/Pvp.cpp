#include "game/view/element/button/navigation/Pvp.h"

#include "core/Application.h"
#include "core/ClassRegistry.h"
#include "core/application/view/Manager.h"
#include "game/view/overlay/general/Callback.h"

namespace game::view::element::button::navigation {

ORV_REGISTER_CLASS("game.view.element.button.navigation.Pvp", platform::DisplayObject, [] { return Pvp::create(); });
ORV_REGISTER_CLASS("game.view.element.button.navigation.Pvp", platform::DisplayObject,
                   [](const nlohmann::json& getDeckId) { return Pvp::create(getDeckId); });

std::shared_ptr<Pvp> Pvp::create(const nlohmann::json& getDeckId) {
    auto button = platform::makeDisplayObject<Pvp>(
        overlay::general::typedCallbackOf<GetDeckId>(nlohmann::json{{"getDeckId", getDeckId}}, "getDeckId"));
    button->init();
    return button;
}

Pvp::Pvp(GetDeckId getDeck)
    : button::Main(button::MainOptions{TYPE,
                                       [this] {
                                           auto app = core::gameApplication();
                                           if (!app || !app->view) return;
                                           core::application::view::RedirectOptions o;
                                           o.params = selectionParams();
                                           app->view->redirect(SCENE, o);
                                       }}),
      getDeckId(std::move(getDeck)) {}

nlohmann::json Pvp::selectionParams() const {
    nlohmann::json params = {{"close", "city"}};
    if (getDeckId)
        if (const auto id = getDeckId()) params["deckId"] = *id;
    return params;
}

}  // namespace game::view::element::button::navigation
