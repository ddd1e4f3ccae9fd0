/*
 * Supplies the title and the tile factory for the premium packages, with the screen's surroundings
 * set up by the base class.
 */
#include "game/view/scene/selection/shop/Treasures.h"

#include "core/ClassRegistry.h"
#include "game/model/Translate.h"
#include "game/view/component/shop/PremiumPackage.h"

namespace game::view::scene::selection::shop {

ORV_REGISTER_CLASS("game.view.scene.selection.shop.Treasures", core::application::view::Scene,
                   [] { return std::make_shared<Treasures>(); });

Treasures::Treasures() : OfferScene("selection.shop.treasures", model::translate("shop", "getZirozeve")) {}

component::pageview::PagedList::ItemViewClass Treasures::getItemViewClass(const Item&) const {
    return [](const Item& item) -> platform::DisplayObjectPtr {
        // The factory is the same for all items, so the type is tested per item: one that is no
        // Premium gives null instead of a tile.
        auto package = std::dynamic_pointer_cast<model::shop::Premium>(item);
        return package ? component::shop::PremiumPackage::create(package) : nullptr;
    };
}

}  // namespace game::view::scene::selection::shop
