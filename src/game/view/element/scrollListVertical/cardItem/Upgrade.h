#pragma once
// A card of the card upgrade list: the compact front with the XP bar under it; a card at its
// maximum level is blacked out and no longer reacts to taps (a hold still opens its detail).
#include <memory>

#include "game/view/element/card/component/XpBar.h"
#include "game/view/element/scrollListVertical/CardItem.h"

namespace game::view::element::scrollListVertical::cardItem {

class Upgrade : public CardItem {
public:
    static constexpr double WIDTH = 166, HEIGHT = 259, XPBAR_WIDTH = 136;

    static std::shared_ptr<Upgrade> create(const std::shared_ptr<model::card::Inventory>& card, TapFunction onTap);
    Upgrade(const std::shared_ptr<model::card::Inventory>& card, TapFunction onTap);

    std::shared_ptr<card::component::XpBar> xpBar;
    // False once the maximum-level check took the tap away.
    bool reactsToTaps() const { return hasTouchListener("onTap"); }
    void checkMaxLevel();
    const char* typeName() const override { return "game.view.element.scrollListVertical.cardItem.Upgrade"; }

protected:
    void loadResources() override;
    void unloadResources() override;
};

}  // namespace game::view::element::scrollListVertical::cardItem
