/*
 * Gives the general list item its card types. The base keeps the model and the view under base
 * types; card() and cardView() cast them back, and the stats callback passes changes of the view
 * on to the owner of the list.
 */
#pragma once
// A card in a collection list: the compact front following the card's values, a hold that opens
// the card detail, and an optional dark blackout over the card.
#include <functional>
#include <memory>
#include <string>

#include "game/model/card/Inventory.h"
#include "game/view/element/card/compact/Front.h"
#include "game/view/element/scrollListVertical/Abstract.h"
#include "platform/display/Image.h"

namespace game::view::element::scrollListVertical {

class CardItem : public Abstract {
public:
    using StatsChanged = std::function<void(const std::string& statName)>;
    static constexpr const char* BLACKOUT_IMAGE = "game/assets/img/ui/card/compact/mask.png";
    // Drawn at 136 * 1.2 = 163.2 by 178 * 1.2 = 213.6 points.
    static constexpr double BLACKOUT_WIDTH = 136, BLACKOUT_HEIGHT = 178, BLACKOUT_SCALE = 1.2, BLACKOUT_X = -8, BLACKOUT_Y = -10;

    static std::shared_ptr<CardItem> create(double width, double height, const std::shared_ptr<model::card::Inventory>& card,
                                            TapFunction onTap, StatsChanged onStatsChanged = {});
    CardItem(double width, double height, const std::shared_ptr<model::card::Inventory>& card, TapFunction onTap,
             StatsChanged onStatsChanged);

    // The cast is not checked; it relies on the constructor having passed an Inventory as the
    // model.
    std::shared_ptr<model::card::Inventory> card() const { return std::static_pointer_cast<model::card::Inventory>(model); }
    // Null while no view is loaded.
    std::shared_ptr<card::compact::Front> cardView() const { return std::dynamic_pointer_cast<card::compact::Front>(item); }

    // Null until showBlackout is first called, and again after removeBlackout.
    std::shared_ptr<platform::Image> blackOut;
    void showBlackout(bool visible);
    void removeBlackout();
    const char* typeName() const override { return "game.view.element.scrollListVertical.CardItem"; }

protected:
    bool onHold(const core::TouchEvent& event) override;
    platform::DisplayObjectPtr createItem(const Model& model) override;
    // May be empty, which is the default in create; it is tested before each call.
    StatsChanged onStatsChanged;
};

}  // namespace game::view::element::scrollListVertical
