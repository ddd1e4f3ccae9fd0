#include "game/view/scene/selection/shop/Treasures.h"

#include "core/ClassRegistry.h"
#include "core/Application.h"
#include "game/model/Shop.h"
#include "game/model/Translate.h"
#include "game/view/component/shop/PremiumPackage.h"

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

std::shared_ptr<Treasures::ItemList> Treasures::getItemModelList() {
    if (!packages) {
        packages = std::make_shared<ItemList>();
        auto app = core::gameApplication();
        std::shared_ptr<model::Shop> shop;
        try {
            shop = app ? app->getModel<model::Shop>("shop") : nullptr;
        } catch (const core::ProgrammingError&) {
        }
        if (shop)
            for (const auto& package : shop->premium) packages->insert(package);
    }
    return packages;
}

component::pageview::PagedList::ItemViewClass Treasures::getItemViewClass(const Item&) const {
    return [](const Item& item) -> platform::DisplayObjectPtr {
        auto package = std::dynamic_pointer_cast<model::shop::Premium>(item);
        return package ? component::shop::PremiumPackage::create(package) : nullptr;
    };
}

}  // namespace game::view::scene::selection::shop
