#pragma once
// The card panel of a deck: two rows of five slots, the deck's cards as compact cards in slot order
// and the empty-slot image in every slot after the last card; it follows the deck's cards.
#include <memory>
#include <vector>

#include "game/model/Deck.h"
#include "game/view/element/card/Compact.h"
#include "platform/display/Group.h"
#include "platform/display/Image.h"

namespace game::view::component::deckmanager::overview {

class Cards : public platform::Group {
public:
    static constexpr int SLOTS = 10, PER_ROW = 5;
    static constexpr double CARD_WIDTH = 144, CARD_HEIGHT = 196, ROW_GAP = 30;
    static constexpr const char* EMPTY_SLOT = "game/assets/img/deckmanager/edit/cards/slot_empty.png";

    static std::shared_ptr<Cards> create(std::shared_ptr<model::Deck> model, double panelWidth);
    Cards(std::shared_ptr<model::Deck> model, double panelWidth);

    std::shared_ptr<model::Deck> model;
    const double panelWidth;
    std::vector<std::shared_ptr<element::card::Compact>> list;
    std::vector<std::shared_ptr<platform::Image>> slots;

    // The corner of slot `index` (from 1).
    platform::Point getSlotCoords(int index) const;
    // Ends the subscriptions to the deck's cards.
    void finalize();
    const char* typeName() const override { return "game.view.component.deckmanager.overview.Cards"; }

protected:
    void onRemove() override;

private:
    void rebuild();
    std::weak_ptr<const void> cardsAlive;
};

}  // namespace game::view::component::deckmanager::overview
