/*
 * Fills a deck by resolving ids to owned objects, and keeps elementCount in step with the cards.
 * Adding through addCard and removing through removeCardByIndex maintains both; changing `cards`
 * directly would leave the counts behind. The id list is derived from the cards on each request,
 * so it needs no upkeep.
 */
#include "game/model/Deck.h"

#include "core/helper/errorReport.h"
#include "game/model/Number.h"
#include "game/model/Reader.h"
#include "game/model/inventory/Cards.h"
#include "game/model/inventory/Heroes.h"

namespace game::model {

Deck::Deck(const nlohmann::json& deckData, std::shared_ptr<const inventory::Cards> owned,
           std::shared_ptr<const inventory::Heroes> ownedHeroes, const inventory::Cards::Index* cardIndex)
    : ownedCards(std::move(owned)) {
    if (!deckData.is_object()) return;
    const Reader read(deckData, "deck");
    id = toId(read["deckId"].json());
    if (auto text = read.optionalText("deckName")) name.set(*text);
    if (ownedHeroes) hero.set(ownedHeroes->getHeroById(read["heroId"].json()));
    addCardsById(read.list("cards"), cardIndex);
}

bool Deck::addCard(const std::shared_ptr<card::Inventory>& card) {
    if (!card || cards.getCount() >= MAX_CARDS) return false;
    cards.insert(card);
    // A card whose element is not among the four keys still takes a place but is not counted.
    if (auto it = elementCount.find(card->element); it != elementCount.end()) it->second += 1;
    return true;
}

void Deck::addCardsById(const nlohmann::json& ids, const inventory::Cards::Index* cardIndex) {
    if (!ids.is_array()) return;
    for (const auto& cardId : ids) {
        auto card = cardIndex ? cardIndex->find(cardId) : ownedCards ? ownedCards->getCardById(cardId) : nullptr;
        // addCard's result is ignored, so ids beyond the tenth card are dropped without a report;
        // only an id with no owned card is logged.
        if (card) addCard(card);
        else core::helper::errorReport::logError("Card not found", cardId);
    }
}

void Deck::removeCardByIndex(int index) {
    // The card is fetched before the removal because its element is needed afterwards to lower the
    // count.
    auto card = cards.getByIndex(index);
    cards.removeByIndex(index, true);
    if (card && *card) {
        auto it = elementCount.find((*card)->element);
        if (it != elementCount.end()) it->second -= 1;
    }
}

std::vector<std::int64_t> Deck::getCardIds() const {
    std::vector<std::int64_t> ids;
    const int count = cards.getCount();
    // Relies on positions 1 to count being filled without gaps, since at() throws on a missing
    // one; removal therefore closes the gap.
    for (int i = 1; i <= count; ++i) ids.push_back(cards.get().at(i)->id);
    return ids;
}

std::int64_t Deck::getHeroId() const { return hero.get() ? hero.get()->id : 0; }

int Deck::getCardCount(std::int64_t cardId) const {
    int n = 0;
    for (auto id : getCardIds())
        if (id == cardId) ++n;
    return n;
}

}  // namespace game::model
