#pragma once
// The booster shop ("selection.shop.booster"): the shop's booster offers, four a page, copied from
// the shop model when the screen is created.
#include "game/view/scene/selection/shop/OfferScene.h"

namespace game::view::scene::selection::shop {

class Booster : public OfferScene {
public:
    static constexpr const char* SCENE_NAME = "selection.shop.booster";
    Booster();
    int getItemCountPerPage() const override { return 4; }
    component::pageview::PagedList::ItemViewClass getItemViewClass(const Item&) const override;

protected:
    std::shared_ptr<ItemList> getItemModelList() override { return copyOffers(&model::Shop::booster); }
};

}  // namespace game::view::scene::selection::shop
