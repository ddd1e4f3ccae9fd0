/*
 * Gives the offer shops their common background and foreground elements at construction; derived
 * scenes add the tiles and choose the offer list through copyOffers.
 */
#include "game/view/scene/selection/shop/OfferScene.h"

namespace game::view::scene::selection::shop {

// The title is shown text, not a translation key, so derived scenes translate it before passing it
// on.
OfferScene::OfferScene(std::string sceneName, const std::string& title) : Abstract(std::move(sceneName), {{"title", title}}) {
    backgroundLayer.addViewElementFactoryData(
        {"game.view.element.FullScreenImage",
         {{"imageName", "game/assets/img/ui/content/background/citysubscreen.jpg"}, {"effectName", "Default"}}});
    foregroundLayer.addViewElementFactoryData(
        {"game.view.component.city.MainNavi", {{"left", {"home", "pvp"}}, {"right", {"shop"}}}});
    foregroundLayer.addViewElementFactoryData(
        {"game.view.element.ResourceBar", {{"alignment", "right"}, {"premium", true}, {"gold", true}}});
    foregroundLayer.addViewElementFactoryData({"game.view.element.account.AccountProgress", {{"interactive", true}}});
}

}  // namespace game::view::scene::selection::shop
