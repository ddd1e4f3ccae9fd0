#pragma once
// The premium shop scene ("selection.shop.treasures"): a paged selection, five packages a page,
// copied from the shop model when the screen is created.
#include "game/view/scene/selection/shop/OfferScene.h"

namespace game::view::scene::selection::shop {

class Treasures : public OfferScene {
public:
    Treasures();
    int getItemCountPerPage() const override { return 5; }
    component::pageview::PagedList::ItemViewClass getItemViewClass(const Item&) const override;

protected:
    std::shared_ptr<ItemList> getItemModelList() override { return copyOffers(&model::Shop::premium); }
};

}  // namespace game::view::scene::selection::shop
