/*
 * Shows the shop categories as a paged selection in which each item carries the name of the scene
 * it leads to. getItemModelList supplies the category records, getItemViewClass turns them into
 * tiles, and onButtonChoose redirects to the chosen record's scene. The base class drives these
 * overrides, while onCreate adds the product loading and the overlay handling around its own
 * creation.
 */
#include "game/view/scene/selection/Shop.h"

#include "core/Application.h"
#include "core/ClassRegistry.h"
#include "core/application/view/Manager.h"
#include "game/controller/Shop.h"
#include "game/model/Translate.h"
#include "game/view/component/shop/Category.h"

namespace game::view::scene::selection {

ORV_REGISTER_CLASS("game.view.scene.selection.Shop", core::application::view::Scene, [] { return std::make_shared<Shop>(); });

using component::shop::CategoryRecord;

Shop::Shop()
    : Abstract(SCENE_NAME, {{"title", model::translate("shop", "title")}, {"removeOnClose", true}, {"showNavigation", true}}) {
    backgroundLayer.addViewElementFactoryData(
        {"game.view.element.FullScreenImage", {{"imageName", "game/assets/img/ui/content/background/citysubscreen.jpg"}}});
    foregroundLayer.addViewElementFactoryData(
        {"game.view.component.city.MainNavi", {{"left", {"home", "pvp"}}, {"right", {"shop"}}}});
    foregroundLayer.addViewElementFactoryData(
        {"game.view.element.ResourceBar", {{"alignment", "right"}, {"premium", true}, {"gold", true}}});
    foregroundLayer.addViewElementFactoryData({"game.view.element.account.AccountProgress", {{"interactive", true}}});
}

std::shared_ptr<Shop::ItemList> Shop::getItemModelList() {
    // Built on the first call and returned again afterwards, so repeated calls neither duplicate
    // the categories nor replace the list.
    if (!categories) {
        categories = std::make_shared<ItemList>();
        // The last argument is the scene that onButtonChoose redirects to, so it has to match a
        // scene's name; "selection.shop.booster" below is the booster shop's SCENE_NAME.
        categories->insert(std::make_shared<CategoryRecord>("treasures", model::translate("shop", "treasures"),
                                                            "selection.shop.treasures"));
        categories->insert(std::make_shared<CategoryRecord>("booster", model::translate("booster", "title"),
                                                            "selection.shop.booster"));
    }
    return categories;
}

component::pageview::PagedList::ItemViewClass Shop::getItemViewClass(const Item&) const {
    // One factory serves all items, and the type is checked when a tile is made: an item that is
    // no CategoryRecord gives a null view.
    return [](const Item& item) -> platform::DisplayObjectPtr {
        auto record = std::dynamic_pointer_cast<CategoryRecord>(item);
        return record ? component::shop::Category::create(record) : nullptr;
    };
}

std::optional<std::string> Shop::getButtonChooseText() const { return model::translate("general", "choose"); }

void Shop::onButtonChoose(const Item& item) {
    auto record = std::dynamic_pointer_cast<CategoryRecord>(item);
    auto app = core::gameApplication();
    // A foreign item, or an application or view that is not there, makes the choice do nothing.
    if (record && app && app->view) app->view->redirect(record->scene);
}

void Shop::onCreate(const platform::SceneEvent& event) {
    auto app = core::gameApplication();
    // Loading is skipped when there is no application or no shop controller; the screen is created
    // either way.
    if (auto shop = app ? app->getController<controller::Shop>("shop") : nullptr) shop->loadProducts();
    Abstract::onCreate(event);
    // The flag counts only when params is an object; otherwise keep is false and the overlay is
    // hidden.
    const bool keep = event.params.is_object() && event.params.value("shouldKeepOverlays", false) == true;
    if (!keep && app && app->view) app->view->hideOverlay();
}

}  // namespace game::view::scene::selection
