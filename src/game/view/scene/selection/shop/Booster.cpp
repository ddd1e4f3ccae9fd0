/*
 * Supplies the title and the tile factory for the booster offers, while the base class provides
 * the surroundings and the copied list.
 */
#include "game/view/scene/selection/shop/Booster.h"

#include "core/ClassRegistry.h"
#include "game/model/Translate.h"
#include "game/view/component/shop/Booster.h"

namespace game::view::scene::selection::shop {

ORV_REGISTER_CLASS("game.view.scene.selection.shop.Booster", core::application::view::Scene,
                   [] { return std::make_shared<Booster>(); });

Booster::Booster() : OfferScene(SCENE_NAME, model::translate("booster", "title")) {}

component::pageview::PagedList::ItemViewClass Booster::getItemViewClass(const Item&) const {
    return [](const Item& item) -> platform::DisplayObjectPtr {
        // Items arrive as the general item type, so the cast picks out booster offers; another
        // type yields null instead of a tile.
        auto offer = std::dynamic_pointer_cast<model::shop::Booster>(item);
        return offer ? component::shop::Booster::create(offer) : nullptr;
    };
}

}  // namespace game::view::scene::selection::shop
