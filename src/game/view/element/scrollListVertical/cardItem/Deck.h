#pragma once
// A card of the deck card selection: the compact front with one counter per copy a deck may hold
// (on while still free), a glow while the edited deck holds the card and the blackout once it holds
// all copies; a tap flies a copy to the deck's next free slot and then adds it.
#include <memory>

#include "game/model/Deck.h"
#include "game/view/element/card/compact/Front.h"
#include "game/view/element/scrollListVertical/CardItem.h"

namespace game::view::element::scrollListVertical::cardItem {

// What the card selection scene offers the deck items.
class CardSelectionTarget {
public:
    virtual ~CardSelectionTarget() = default;
    virtual bool canAddMoreCards() const = 0;
    // The screen point of the next free deck slot.
    virtual platform::Point calculatePositionForNextCard() const = 0;
};

class Deck : public CardItem {
public:
    static constexpr double WIDTH = 166, HEIGHT = 259;
    static constexpr double COUNTER_SIZE = 17, COUNTER_GAP = 2, COUNTER_OFFSET_X = -10;
    static constexpr double GLOW_WIDTH = 188, GLOW_HEIGHT = 240, GLOW_X = -22, GLOW_Y = -22;
    static constexpr double FLIGHT_MS = 300, FLIGHT_SCALE = 0.6;
    static constexpr const char* CARD_SELECTION = "deckmanager.cardSelection";

    static std::shared_ptr<Deck> create(const std::shared_ptr<model::card::Inventory>& card, TapFunction onTap);
    Deck(const std::shared_ptr<model::card::Inventory>& card, TapFunction onTap);

    int copiesInDeck() const { return copies; }
    int maxInDeck() const;
    std::shared_ptr<platform::Group> counters;
    std::shared_ptr<platform::DisplayObject> glow;
    bool isFlying() const { return flying != nullptr; }
    const char* typeName() const override { return "game.view.element.scrollListVertical.cardItem.Deck"; }

protected:
    void build();
    void loadResources() override;
    void unloadResources() override;
    bool onTap(const core::TouchEvent& event) override;
    void finalize() override;

private:
    void drawCounters();
    std::weak_ptr<model::Deck> deck;
    std::weak_ptr<const void> deckAlive;
    int copies = 0;
    std::shared_ptr<card::compact::Front> flying;
};

}  // namespace game::view::element::scrollListVertical::cardItem
