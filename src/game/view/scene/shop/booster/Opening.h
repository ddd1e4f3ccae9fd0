#pragma once
// The booster opening screen ("shop.booster.opening"): the bought pack bursts, its cards fly to
// face-down slots, and each tap on a slot reveals the next card of the booster in the reveal
// overlay. After the last card the booster shop comes back.
#include <functional>
#include <memory>
#include <vector>

#include "core/TouchHandler.h"
#include "game/controller/Shop.h"
#include "game/view/scene/AbstractWithBars.h"

namespace game::view::component::shop::booster {
class Pack;
}

namespace game::view::scene::shop::booster {

// A face-down card slot: a card back with a tap area; a tap reports the card's screen position and
// scale and removes the slot 200 ms later.
class Card : public platform::Group {
public:
    using OnTouch = std::function<void(double x, double y, double scale)>;
    static std::shared_ptr<Card> create(OnTouch onTouch);
    std::unique_ptr<core::TouchHandler> touchHandler;
    const char* typeName() const override { return "game.view.component.shop.booster.Card"; }

private:
    OnTouch onTouch;
    bool tapped = false;
};

class Opening : public AbstractWithBars {
public:
    static constexpr const char* SCENE_NAME = "shop.booster.opening";
    // The `cards` param: a handle (overlay::general::typedCallbackParam) of this function.
    using CardInfos = std::function<std::vector<controller::BoosterCardInfo>()>;

    Opening();

    // Slots by number from 1; a slot is null once tapped or when its record did not come.
    std::vector<std::shared_ptr<Card>> cards;
    // The face-down slots of a booster.
    static constexpr std::size_t SLOTS = 3;
    std::vector<controller::BoosterCardInfo> cardInfos;
    int cardToRevealIndex = 1;
    std::shared_ptr<component::shop::booster::Pack> pack;
    platform::DisplayObjectPtr hint;

    // Reveals the next record of the booster from a tap on slot `slot`.
    void reveal(int slot, double x, double y, double scale);

protected:
    void onShow(const platform::SceneEvent& event) override;
    void onDestroy(const platform::SceneEvent& event) override;

private:
    void afterOpening();
    nlohmann::json shownParams;
    bool opened = false;
};

}  // namespace game::view::scene::shop::booster
