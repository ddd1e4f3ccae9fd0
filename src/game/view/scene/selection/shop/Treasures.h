#pragma once
// The premium shop scene ("selection.shop.treasures"): a paged selection, five packages a page,
// with the background, navigation, resource bar and account display; the packages are copied
// from the shop model when the screen is created.
#include "game/view/scene/selection/Abstract.h"

namespace game::view::scene::selection::shop {

class Treasures : public selection::Abstract {
public:
    Treasures();
    int getItemCountPerPage() const override { return 5; }
    component::pageview::PagedList::ItemViewClass getItemViewClass(const Item&) const override;

protected:
    std::shared_ptr<ItemList> getItemModelList() override;

private:
    std::shared_ptr<ItemList> packages;
};

}  // namespace game::view::scene::selection::shop
