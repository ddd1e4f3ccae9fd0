#pragma once
// A booster offer of the booster shop: the pack, the gold and the premium buy buttons, locked below
// the palace level the offer needs. A bought booster flies to the screen centre and is opened on
// the opening screen.
#include <memory>

#include "core/TouchHandler.h"
#include <vector>

#include "game/controller/Shop.h"
#include "game/model/shop/Booster.h"
#include "platform/display/Group.h"

namespace game::model::inventory {
class Resources;
}
namespace game::view::element::button {
class Resource;
}

namespace game::view::component::shop {

namespace booster {
class Pack;
}

class Booster : public platform::Group {
public:
    static constexpr const char* OPENING_SCENE = "shop.booster.opening";
    static constexpr double PACK_SCALE = 0.8;
    // The tutorial trigger of a purchase that was refused or got no answer.
    static constexpr const char* PURCHASE_FAILED_TRIGGER = "onBoosterPurchaseFailed";

    static std::shared_ptr<Booster> create(std::shared_ptr<model::shop::Booster> offer);

    // Lets the pack fly to the screen centre under a dark cover while the opening screen comes.
    void startOpening(const std::vector<controller::BoosterCardInfo>& cardInfos);
    bool isLocked() const { return locked; }

    std::shared_ptr<model::shop::Booster> model;
    std::shared_ptr<booster::Pack> pack;
    platform::DisplayObjectPtr clickArea;
    std::shared_ptr<element::button::Resource> button, premiumButton;
    std::unique_ptr<core::TouchHandler> touchHandler;
    const char* typeName() const override { return "game.view.component.shop.Booster"; }

protected:
    void onRemove() override;

private:
    void build();
    void buy(bool premium);
    void openDetail();
    bool locked = false;
    double palaceLevel = 0;
    std::shared_ptr<model::inventory::Resources> resources;
};

}  // namespace game::view::component::shop
