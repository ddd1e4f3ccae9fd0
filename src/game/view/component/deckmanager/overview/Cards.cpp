/*
 * Lays a deck's cards out in a grid and redraws all of it when the collection reports a change or
 * a removal. create() draws once and then subscribes, with listeners that hold the panel weakly.
 * The cards' lifetime token is kept as well, so that finalize() can tell whether there is still
 * something to unsubscribe from.
 */
#include "game/view/component/deckmanager/overview/Cards.h"

namespace game::view::component::deckmanager::overview {

std::shared_ptr<Cards> Cards::create(std::shared_ptr<model::Deck> model, double panelWidth) {
    auto panel = platform::makeDisplayObject<Cards>(std::move(model), panelWidth);
    panel->rebuild();
    if (panel->model) {
        std::weak_ptr<platform::DisplayObject> weak = panel;
        auto redraw = [weak] {
            if (auto self = std::static_pointer_cast<Cards>(weak.lock()); self && !self->isRemoved()) self->rebuild();
        };
        panel->cardsAlive = panel->model->cards.lifetime();
        panel->model->cards.subscribe([redraw](const auto&, const auto&) { redraw(); }, panel.get(), false);
        panel->model->cards.subscribeRemove([redraw](const auto&, int) { redraw(); }, panel.get());
    }
    return panel;
}

Cards::Cards(std::shared_ptr<model::Deck> deck, double width) : model(std::move(deck)), panelWidth(width) {}

platform::Point Cards::getSlotCoords(int index) const {
    // The space left by five cards is split into four gaps: a width of 800 gives 20, so slot 7
    // lies at (164, 226). Below 720 the gap turns negative and cards overlap.
    const double gap = (panelWidth - PER_ROW * CARD_WIDTH) / (PER_ROW - 1);
    const int row = (index - 1) / PER_ROW, column = (index - 1) % PER_ROW;
    return {column * (CARD_WIDTH + gap), row * (CARD_HEIGHT + ROW_GAP)};
}

void Cards::rebuild() {
    for (const auto& c : list) c->removeSelf();
    for (const auto& s : slots) s->removeSelf();
    list.clear();
    slots.clear();
    const int count = model ? model->cards.getCount() : 0;
    for (int i = 1; i <= count; ++i) {
        auto card = model->cards.getByIndex(i);
        // A missing card leaves its place blank, and later cards keep their own slots.
        if (!card || !*card) continue;
        auto view = element::card::Compact::create(*card);
        const auto at = getSlotCoords(i);
        view->x = at.x;
        view->y = at.y;
        insert(view);
        list.push_back(view);
    }
    // Three cards leave slots 4 to 10 to fill; with ten or more this does nothing.
    for (int i = count + 1; i <= SLOTS; ++i) {
        auto slot = platform::Image::create(EMPTY_SLOT, CARD_WIDTH, CARD_HEIGHT);
        const auto at = getSlotCoords(i);
        slot->x = at.x;
        slot->y = at.y;
        insert(slot);
        slots.push_back(slot);
    }
}

void Cards::finalize() {
    if (model && !cardsAlive.expired()) model->cards.unsubscribe(this);
}

void Cards::onRemove() {
    finalize();
    platform::Group::onRemove();
}

}  // namespace game::view::component::deckmanager::overview
