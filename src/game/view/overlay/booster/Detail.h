#pragma once
// The booster detail ("booster.Detail"): the pack grows from the tapped shop tile to the left of
// the screen with the description of its card levels beside it; a tap sends it back and closes.
#include <memory>

#include "game/model/shop/Booster.h"
#include "game/view/overlay/Abstract.h"

namespace game::view::component::shop::booster {
class Pack;
}

namespace game::view::overlay::booster {

class Detail : public Abstract {
public:
    static constexpr double PACK_START_SCALE = 0.1;
    Detail();

    // The `model` param: the offer's booster id; the offer is looked up in the shop model.
    std::shared_ptr<model::shop::Booster> model;
    double startX = 0, startY = 0;
    std::shared_ptr<component::shop::booster::Pack> pack;
    platform::DisplayObjectPtr textBox;
    bool hiding = false;

    bool onTap(const core::TouchEvent& event) override;
    const char* typeName() const override { return "game.view.overlay.booster.Detail"; }

protected:
    void onCreate(OverlayEvent& event) override;
    void onShow(const OverlayEvent& event) override;
    void onDestroy(const OverlayEvent& event) override;

private:
    double packWidth = 0, packHeight = 0;
    std::string tag;
};

}  // namespace game::view::overlay::booster
