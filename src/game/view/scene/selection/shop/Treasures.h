#pragma once
// The premium shop scene ("selection.shop.treasures"): a paged selection, five packages a page,
// with the background, navigation, resource bar and account display. The packages and their
// purchase come with the shop screens.
#include "game/view/scene/selection/Abstract.h"

namespace game::view::scene::selection::shop {

class Treasures : public selection::Abstract {
public:
    Treasures();
    int getItemCountPerPage() const override { return 5; }
};

}  // namespace game::view::scene::selection::shop
