#pragma once
// The player's decks, the deck limit, the deck being edited and the selected deck per mode ("PvE",
// "PvP").
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/ObservableArray.h"
#include "core/application/Model.h"
#include "game/model/Deck.h"
#include "game/model/inventory/Cards.h"

namespace game::model::inventory {

class Heroes;

class Decks : public core::application::Model {
public:
    using DeckPtr = std::shared_ptr<Deck>;

    // The decks look their cards and heroes up among these.
    Decks(std::shared_ptr<const Cards> ownedCards, std::shared_ptr<const Heroes> ownedHeroes);

    core::ObservableArray<DeckPtr> list;
    // The number of decks the player may own.
    double limit = 0;
    // The working copy being built or edited, and the saved deck it was copied from.
    DeckPtr edit;
    DeckPtr saved;
    // Tells the server about a newly selected deck (setSelectedDeck of the character controller,
    // which installs it); unset, the choice is only kept here.
    std::function<void(const std::string& mode, std::int64_t deckId)> sendSelectedDeck;

    // From a record with `decks`, `selectedDecks` and `deckLimit` (0 when absent).
    void init(const nlohmann::json& record);
    // A deck built from a deck record against the owned cards (through the index when given) and
    // heroes.
    DeckPtr makeDeck(const nlohmann::json& deckData, const Cards::Index* cardIndex = nullptr) const;

    DeckPtr getDeckById(std::int64_t id) const;
    // The mode's selected deck; the first deck when the mode has no selection or no deck has its id.
    DeckPtr getSelectedDeck(const std::string& mode) const;
    // The mode's selected id; without one, the first deck's id (none without decks).
    std::optional<std::int64_t> getSelectedDeckId(const std::string& mode) const;
    void setSelectedDeckId(const std::string& mode, std::int64_t id);
    // A new deck with the given deck's id, current name, hero id and card ids.
    DeckPtr cloneDeck(const Deck& deck) const;
    void addDeck(const DeckPtr& deck);
    void updateDeck(std::int64_t deckId, const DeckPtr& newDeck);
    // Removes the deck (later decks move down) and clears a mode's selection that named it.
    void deleteDeck(std::int64_t deckId);
    int getCount() const { return list.getCount(); }

private:
    std::shared_ptr<const Cards> ownedCards;
    std::shared_ptr<const Heroes> ownedHeroes;
    nlohmann::json selectedDecks = nlohmann::json::object();
};

}  // namespace game::model::inventory
