#include "game/view/scene/selection/shop/Treasures.h"

#include "core/ClassRegistry.h"
#include "game/model/Translate.h"

namespace game::view::scene::selection::shop {

ORV_REGISTER_CLASS("game.view.scene.selection.shop.Treasures", core::application::view::Scene,
                   [] { return std::make_shared<Treasures>(); });

Treasures::Treasures() : Abstract("selection.shop.treasures", {{"title", model::translate("shop", "getZirozeve")}}) {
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
