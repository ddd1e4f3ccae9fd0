/*
 * Keeps the owned cards in a list numbered from 1 and finds them by id. init replaces the whole
 * list, addCard appends to it, and updateCard changes a listed card in place, so holders of its
 * pointer see the new values. The linear search and the Index both compare ids as doubles and
 * therefore agree on the same list.
 */
#include "game/model/inventory/Cards.h"

#include "game/model/Number.h"
#include "game/model/Reader.h"

namespace game::model::inventory {

void Cards::init(const nlohmann::json& record) {
    core::Slots<CardPtr> slots;
    if (record.is_object()) {
        if (auto it = record.find("cards"); it != record.end() && it->is_array()) {
            // Slot 1 has to be the first card, because getDefaultInfoCard reads that slot.
            int i = 1;
            for (const auto& c : *it) slots.emplace(i++, std::make_shared<card::Inventory>(c));
        }
    }
    // A record without a cards array also gets here, with no slots, and empties the list.
    list.set(std::move(slots));
}

Cards::CardPtr Cards::addCard(const nlohmann::json& cardData) {
    auto card = std::make_shared<card::Inventory>(cardData);
    list.insert(card);
    return card;
}

Cards::CardPtr Cards::updateCard(const nlohmann::json& cardData) {
    auto card = getCardById(Reader(cardData, "card")["cardId"].json());
    if (!card) return std::make_shared<card::Inventory>(cardData);
    card->updateValues(cardData);
    return card;
}

Cards::CardPtr Cards::getCardById(const nlohmann::json& id) const {
    auto n = toNumber(id);
    if (!n) return nullptr;
    for (const auto& [i, card] : list.get())
        if (card && static_cast<double>(card->id) == *n) return card;
    return nullptr;
}

// One pass over the list here makes each later find a hash look-up instead of a search.
Cards::Index::Index(const Cards& cards) {
    // The first card of an id wins, as in a search through the list.
    for (const auto& [i, card] : cards.list.get())
        if (card) byId.try_emplace(static_cast<double>(card->id), card);
}

Cards::CardPtr Cards::Index::find(const nlohmann::json& id) const {
    auto n = toNumber(id);
    if (!n) return nullptr;
    auto it = byId.find(*n);
    return it == byId.end() ? nullptr : it->second;
}

Cards::CardPtr Cards::getCardById(std::int64_t id) const { return getCardById(nlohmann::json(id)); }

Cards::CardPtr Cards::getDefaultInfoCard() const { return list.getByIndex(1).value_or(nullptr); }

}  // namespace game::model::inventory
