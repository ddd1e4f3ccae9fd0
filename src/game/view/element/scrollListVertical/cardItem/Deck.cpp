/*
 * Follows how many copies of one card the edited deck holds and shows the count as counters, a
 * glow and a blackout. build reads the count once and then listens to the deck's card list, and
 * drawCounters turns it into pictures on each change and after the resources load. A tap does not
 * touch the count: it flies a copy to the slot named by the card selection scene and then runs
 * Item::onTap, while the count moves only with the deck's notices.
 */
#include "game/view/element/scrollListVertical/cardItem/Deck.h"

#include <cmath>

#include "core/Application.h"
#include "core/AssetLoader.h"
#include "core/application/view/Manager.h"
#include "core/application/view/Scene.h"
#include "game/model/Inventory.h"
#include "platform/display/Display.h"
#include "platform/runtime/Runtime.h"

namespace game::view::element::scrollListVertical::cardItem {

namespace {
// Gives null when there is no game, no inventory model or no deck being edited, so the caller
// needs one check.
std::shared_ptr<model::Deck> editedDeck() {
    const auto& game = core::gameApplication();
    auto inventory = game ? game->getModel<model::Inventory>("inventory") : nullptr;
    return inventory ? inventory->decks->edit : nullptr;
}
}  // namespace

// build runs after construction because weak_from_this is still empty inside a constructor.
std::shared_ptr<Deck> Deck::create(const std::shared_ptr<model::card::Inventory>& card, TapFunction onTap) {
    auto i = platform::makeDisplayObject<Deck>(card, std::move(onTap));
    i->build();
    return i;
}

Deck::Deck(const std::shared_ptr<model::card::Inventory>& card, TapFunction onTap) : CardItem(WIDTH, HEIGHT, card, std::move(onTap), {}) {}

// Rounds down and never goes below zero: 2.7 gives 2 and -1 gives 0.
int Deck::maxInDeck() const { return static_cast<int>(std::max(0.0, std::floor(card()->maxInDeck))); }

void Deck::build() {
    CardItem::build();
    auto edit = editedDeck();
    if (!edit) return;
    deck = edit;
    // finalize tests this token as well as the deck before it unsubscribes from the list.
    deckAlive = edit->cards.lifetime();
    copies = static_cast<int>(edit->getCardCount(card()->id));
    std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
    const auto id = card()->id;
    // Both callbacks test the weak pointer before they touch the captured this. The trailing this
    // is the key under which finalize unsubscribes.
    edit->cards.subscribeAdd(
        [weak, this, id](const std::shared_ptr<model::card::Inventory>& added, int) {
            if (weak.expired() || !added || added->id != id) return;
            ++copies;
            drawCounters();
        },
        this);
    edit->cards.subscribeRemove(
        [weak, this, id](const std::optional<std::shared_ptr<model::card::Inventory>>& removed, int) {
            if (weak.expired() || !removed || !*removed || (*removed)->id != id) return;
            copies = std::max(0, copies - 1);
            drawCounters();
        },
        this);
}

void Deck::loadResources() {
    CardItem::loadResources();
    drawCounters();
}

void Deck::unloadResources() {
    if (counters) counters->removeSelf();
    counters = nullptr;
    if (glow) glow->removeSelf();
    glow = nullptr;
    removeBlackout();
    CardItem::unloadResources();
}

// Rebuilds the whole counter row. Without a card view nothing is drawn, and loadResources calls it
// again later.
void Deck::drawCounters() {
    if (counters) counters->removeSelf();
    counters = nullptr;
    auto view = cardView();
    if (!view) return;
    const int max = maxInDeck();
    counters = platform::Group::create();
    for (int i = 1; i <= max; ++i) {
        // The free copies come first: with a maximum of 3 and 1 copy in the deck, counters 1 and 2
        // are on and 3 is off.
        auto symbol = core::AssetLoader::instance().newImageRect(
            i <= max - copies ? "game/assets/img/deckmanager/edit/counter_on.png" : "game/assets/img/deckmanager/edit/counter_off.png",
            COUNTER_SIZE, COUNTER_SIZE);
        symbol->x = (i - 1) * (COUNTER_SIZE + COUNTER_GAP);
        counters->insert(symbol);
    }
    // Three counters take 3 * 17 + 2 * 2 = 55. A maximum of 0 is handled apart, as the formula
    // would give -2.
    const double groupWidth = max > 0 ? max * COUNTER_SIZE + (max - 1) * COUNTER_GAP : 0;
    counters->x = view->getWidth() / 2 - groupWidth / 2 + COUNTER_OFFSET_X;
    counters->y = view->getHeight();
    insert(counters);
    if (copies >= 1) {
        // An existing glow is kept, so repeated redraws do not stack several.
        if (!glow) {
            glow = core::AssetLoader::instance().newImageRect("game/assets/img/deckmanager/edit/deck_glow.png", GLOW_WIDTH, GLOW_HEIGHT);
            glow->x = GLOW_X;
            glow->y = GLOW_Y;
            insert(1, glow);
        }
    } else if (glow) {
        glow->removeSelf();
        glow = nullptr;
    }
    if (copies >= max) showBlackout(true);
    else removeBlackout();
}

// Returns true even when no flight starts; false only when shouldInteract refuses. A set flying
// pointer blocks a second tap until the first copy lands.
bool Deck::onTap(const core::TouchEvent&) {
    if (!shouldInteract()) return false;
    if (copies >= maxInDeck() || flying) return true;
    const auto& game = core::gameApplication();
    auto target = game && game->view ? std::dynamic_pointer_cast<CardSelectionTarget>(game->view->getScene(CARD_SELECTION)) : nullptr;
    auto view = cardView();
    if (!target || !target->canAddMoreCards() || !view) return true;
    // The copy is placed on the stage, so its start must be in content coordinates and not in the
    // item's own.
    const auto start = view->localToContent(0, 0);
    const auto end = target->calculatePositionForNextCard();
    flying = card::compact::Front::create(card());
    flying->x = start.x;
    flying->y = start.y;
    platform::Display::current().stage()->insert(flying);
    std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
    platform::TransitionParams p;
    p.properties = {{"x", end.x}, {"y", end.y}, {"xScale", FLIGHT_SCALE}, {"yScale", FLIGHT_SCALE}};
    p.time = FLIGHT_MS;
    p.onComplete = [weak, this] {
        auto self = weak.lock();
        if (!self || self->isRemoved()) return;
        if (flying) flying->removeSelf();
        flying = nullptr;
        // The base handler runs only after the landing, with flying already cleared so that
        // another tap can start.
        Item::onTap({});
    };
    platform::runtime().transitions().to(flying, std::move(p));
    return true;
}

void Deck::finalize() {
    if (auto edit = deck.lock(); edit && !deckAlive.expired()) edit->cards.unsubscribe(this);
    // The flying copy is a child of the stage, so it would not go away with this item.
    if (flying) flying->removeSelf();
    flying = nullptr;
    CardItem::finalize();
}

}  // namespace game::view::element::scrollListVertical::cardItem
