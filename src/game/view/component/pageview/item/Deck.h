#pragma once
// A deck tile of the deck lists: the deck's picture (hero image, name, element counts) on an item
// of 166 by 259; a tap runs the tile's action with the deck, a hold opens the hero's detail.
#include <memory>

#include "core/widget/scrollListVertical/Item.h"
#include "game/model/Deck.h"
#include "game/view/element/deck/Big.h"

namespace game::view::component::pageview::item {

class Deck : public core::widget::scrollListVertical::Item {
public:
    static constexpr double WIDTH = 166, HEIGHT = 259;
    using DeckTap = std::function<void(const std::shared_ptr<model::Deck>& deck)>;

    static std::shared_ptr<Deck> create(std::shared_ptr<model::Deck> model, DeckTap onTap = {});
    Deck(std::shared_ptr<model::Deck> model, DeckTap onTap);

    // Shows another deck (a new model and picture).
    virtual void init(std::shared_ptr<model::Deck> model);
    std::int64_t getId() const { return deckModel ? deckModel->id : 0; }
    const std::shared_ptr<model::Deck>& getDeck() const { return deckModel; }

    std::shared_ptr<element::deck::Big> deck;
    const char* typeName() const override { return "game.view.component.pageview.item.Deck"; }

protected:
    void setup();
    virtual void pictureBuilt() {}
    bool onHold(const core::TouchEvent& event);

    std::shared_ptr<model::Deck> deckModel;
};

}  // namespace game::view::component::pageview::item
