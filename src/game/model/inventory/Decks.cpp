/*
 * Holds the player's decks and the selected deck of each mode. init rebuilds both from a record
 * and makes each deck through makeDeck, which hands it the owned cards and heroes. The cards must
 * be loaded before init, because it indexes them as they are at that moment. Selections are stored
 * as ids, not pointers, so a deck replaced by one with the same id stays selected.
 */
#include "game/model/inventory/Decks.h"

#include "game/model/Number.h"
#include "game/model/inventory/Cards.h"
#include "game/model/inventory/Heroes.h"

namespace game::model::inventory {

Decks::Decks(std::shared_ptr<const Cards> cards, std::shared_ptr<const Heroes> heroes)
    : ownedCards(std::move(cards)), ownedHeroes(std::move(heroes)) {}

Decks::DeckPtr Decks::makeDeck(const nlohmann::json& deckData, const Cards::Index* cardIndex) const {
    return std::make_shared<Deck>(deckData, ownedCards, ownedHeroes, cardIndex);
}

void Decks::init(const nlohmann::json& record) {
    core::Slots<DeckPtr> slots;
    // Reset first, so that a record lacking these keys does not keep the former selection and
    // limit.
    selectedDecks = nlohmann::json::object();
    limit = 0;
    if (record.is_object()) {
        if (auto it = record.find("decks"); it != record.end() && it->is_array() && !it->empty()) {
            // One index serves all the decks, so the card list is walked once for the whole
            // record. It ends with this block, so a deck must not keep the pointer it is given.
            std::optional<Cards::Index> index;
            if (ownedCards) index.emplace(*ownedCards);
            int i = 1;
            for (const auto& d : *it) slots.emplace(i++, makeDeck(d, index ? &*index : nullptr));
        }
        if (auto it = record.find("selectedDecks"); it != record.end() && it->is_object()) selectedDecks = *it;
        limit = numberField(record, "deckLimit").value_or(0);
    }
    list.set(std::move(slots));
}

Decks::DeckPtr Decks::getDeckById(std::int64_t id) const {
    for (const auto& [i, deck] : list.get())
        if (deck && deck->id == id) return deck;
    return nullptr;
}

Decks::DeckPtr Decks::getSelectedDeck(const std::string& mode) const {
    // A selection that names no listed deck falls through to slot 1: with decks 7 and 9 and a
    // stored id of 12, the result is deck 7.
    if (auto it = selectedDecks.find(mode); it != selectedDecks.end()) {
        if (auto n = toInteger(*it))
            if (auto deck = getDeckById(*n)) return deck;
    }
    return list.getByIndex(1).value_or(nullptr);
}

std::optional<std::int64_t> Decks::getSelectedDeckId(const std::string& mode) const {
    // The stored id is returned without looking for its deck, so a stored 12 comes back as 12 even
    // where getSelectedDeck falls back to another deck.
    if (auto it = selectedDecks.find(mode); it != selectedDecks.end() && !it->is_null()) return toId(*it);
    auto first = list.getByIndex(1);
    if (first && *first) return (*first)->id;
    return std::nullopt;
}

void Decks::setSelectedDeckId(const std::string& mode, std::int64_t id) {
    selectedDecks[mode] = id;
    if (sendSelectedDeck) sendSelectedDeck(mode, id);
}

Decks::DeckPtr Decks::cloneDeck(const Deck& deck) const {
    nlohmann::json ids = nlohmann::json::array();
    for (auto id : deck.getCardIds()) ids.push_back(id);
    return makeDeck({{"deckId", deck.id}, {"deckName", deck.name.get()}, {"heroId", deck.getHeroId()}, {"cards", ids}});
}

void Decks::addDeck(const DeckPtr& deck) { list.insert(deck); }

void Decks::updateDeck(std::int64_t deckId, const DeckPtr& newDeck) {
    // An unknown deckId changes nothing; the new deck is not appended instead.
    if (auto old = getDeckById(deckId)) list.replace(old, newDeck);
}

void Decks::deleteDeck(std::int64_t deckId) {
    auto deck = getDeckById(deckId);
    if (!deck) return;
    // Closing the gap matters because slot 1 is the fallback of both selection getters: once the
    // first deck is deleted, the second one takes that role.
    list.remove(deck, true);
    for (const char* mode : {"PvE", "PvP"}) {
        auto it = selectedDecks.find(mode);
        // A selection may still be the raw JSON value from the record, so it is converted to a
        // number before the comparison.
        if (it != selectedDecks.end() && toNumber(*it) == std::optional<double>(static_cast<double>(deckId)))
            selectedDecks.erase(it);
    }
}

}  // namespace game::model::inventory
