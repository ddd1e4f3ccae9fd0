#pragma once
// A premium package of the treasure shop: the papyrus box with the name, the amount, the gem and a
// buy button with the store's price; the press starts the store purchase.
#include <memory>

#include "game/model/shop/Premium.h"
#include "platform/display/Group.h"

namespace game::view::element::button {
class Text;
}

namespace game::view::component::shop {

class PremiumPackage : public platform::Group {
public:
    static constexpr double BOX_WIDTH = 190, BOX_HEIGHT = 340;
    static std::shared_ptr<PremiumPackage> create(std::shared_ptr<model::shop::Premium> package);

    std::shared_ptr<model::shop::Premium> model;
    platform::DisplayObjectPtr box, gem;
    std::shared_ptr<element::button::Text> button;
    const char* typeName() const override { return "game.view.component.shop.PremiumPackage"; }
};

}  // namespace game::view::component::shop
