/*
 * Shows one deck as a list tile and turns touches on it into actions. create() constructs the tile
 * and then runs setup(), which adds the hold listener and calls init() to draw the picture. init()
 * can be called again to put another deck into the same tile.
 */
#include "game/view/component/pageview/item/Deck.h"

#include "game/view/element/card/Support.h"

namespace game::view::component::pageview::item {

std::shared_ptr<Deck> Deck::create(std::shared_ptr<model::Deck> model, DeckTap onTap) {
    auto tile = platform::makeDisplayObject<Deck>(std::move(model), std::move(onTap));
    tile->setup();
    return tile;
}

// The base gets a copy of the model before deckModel takes the pointer by move, so the base must
// stay first. Without onTap it gets an empty function, not a wrapper.
Deck::Deck(std::shared_ptr<model::Deck> model, DeckTap onTap)
    : Item(WIDTH, HEIGHT, model,
           onTap ? TapFunction([onTap](const Model& m) {
               if (auto d = std::dynamic_pointer_cast<model::Deck>(m)) onTap(d);
           })
                 : TapFunction{}),
      deckModel(std::move(model)) {}

void Deck::setup() {
    build();
    // A weak pointer, so that the tile's own listener does not keep the tile alive.
    std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
    addTouchListener("onHold", [weak](const core::TouchEvent& e) {
        auto self = std::static_pointer_cast<Deck>(weak.lock());
        return self && self->onHold(e);
    });
    init(deckModel);
}

void Deck::init(std::shared_ptr<model::Deck> newModel) {
    deckModel = std::move(newModel);
    // The base's model must follow deckModel, because the tap wrapper casts the model it is
    // handed.
    model = deckModel;
    if (deck) deck->removeSelf();
    deck = nullptr;
    // A null deck leaves the tile empty, and pictureBuilt() is not called.
    if (!deckModel) return;
    deck = element::deck::Big::create(deckModel->name.get(), deckModel->hero.get(), deckModel->elementCount);
    deck->x = (WIDTH - element::deck::Big::WIDTH) / 2;
    insert(deck);
    pictureBuilt();
}

bool Deck::onHold(const core::TouchEvent&) {
    auto hero = deckModel ? deckModel->hero.get() : nullptr;
    if (!hero) return false;
    // The detail gets the tile's middle in content coordinates as its start point.
    const auto centre = localToContent(itemWidth() / 2, itemHeight() / 2);
    element::card::showGameOverlay("character.Detail", {{"model", element::card::modelRef(hero)}, {"startX", centre.x}, {"startY", centre.y}},
                                   true, 0);
    return true;
}

}  // namespace game::view::component::pageview::item
