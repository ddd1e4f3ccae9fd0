#include "game/view/scene/selection/shop/Booster.h"

#include "core/Application.h"
#include "core/ClassRegistry.h"
#include "game/model/Shop.h"
#include "game/model/Translate.h"
#include "game/view/component/shop/Booster.h"

namespace game::view::scene::selection::shop {

ORV_REGISTER_CLASS("game.view.scene.selection.shop.Booster", core::application::view::Scene,
                   [] { return std::make_shared<Booster>(); });

Booster::Booster() : Abstract(SCENE_NAME, {{"title", model::translate("booster", "title")}}) {
    backgroundLayer.addViewElementFactoryData(
        {"game.view.element.FullScreenImage",
         {{"imageName", "game/assets/img/ui/content/background/citysubscreen.jpg"}, {"effectName", "Default"}}});
    foregroundLayer.addViewElementFactoryData(
        {"game.view.component.city.MainNavi", {{"left", {"home", "pvp"}}, {"right", {"shop"}}}});
    foregroundLayer.addViewElementFactoryData(
        {"game.view.element.ResourceBar", {{"alignment", "right"}, {"premium", true}, {"gold", true}}});
    foregroundLayer.addViewElementFactoryData({"game.view.element.account.AccountProgress", {{"interactive", true}}});
}

std::shared_ptr<Booster::ItemList> Booster::getItemModelList() {
    if (!offers) {
        offers = std::make_shared<ItemList>();
        auto app = core::gameApplication();
        std::shared_ptr<model::Shop> shop;
        try {
            shop = app ? app->getModel<model::Shop>("shop") : nullptr;
        } catch (const core::ProgrammingError&) {
        }
        if (shop)
            for (const auto& offer : shop->booster) offers->insert(offer);
    }
    return offers;
}

component::pageview::PagedList::ItemViewClass Booster::getItemViewClass(const Item&) const {
    return [](const Item& item) -> platform::DisplayObjectPtr {
        auto offer = std::dynamic_pointer_cast<model::shop::Booster>(item);
        return offer ? component::shop::Booster::create(offer) : nullptr;
    };
}

}  // namespace game::view::scene::selection::shop
