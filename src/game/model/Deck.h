#pragma once
// A deck: id (0 until saved), name, hero, at most ten cards and the count of cards per element.
// The deck holds the very card objects of the owned cards, one entry per copy.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/Observable.h"
#include "core/ObservableArray.h"
#include "core/application/Model.h"
#include "game/model/Hero.h"
#include "game/model/card/Inventory.h"
#include "game/model/inventory/Cards.h"

namespace game::model {

namespace inventory {
class Heroes;
}  // namespace inventory

class Deck : public core::application::Model {
public:
    static constexpr int MAX_CARDS = 10;

    // Looks the hero and the cards up among the owned ones: owned cards and heroes are loaded first.
    // Decks read together may find their cards through one index of the owned cards.
    Deck(const nlohmann::json& deckData, std::shared_ptr<const inventory::Cards> ownedCards,
         std::shared_ptr<const inventory::Heroes> ownedHeroes, const inventory::Cards::Index* cardIndex = nullptr);

    std::int64_t id = 0;
    core::Observable<std::string> name{""};
    core::Observable<std::shared_ptr<Hero>> hero;
    core::ObservableArray<std::shared_ptr<card::Inventory>> cards;
    // Cards per element under "fire", "earth", "water" and "air".
    std::map<std::string, int> elementCount{{"fire", 0}, {"earth", 0}, {"water", 0}, {"air", 0}};

    // Appends the card unless the deck already holds ten; true when added.
    bool addCard(const std::shared_ptr<card::Inventory>& card);
    // Adds the owned cards of these ids in order (found through the index when given); a missing
    // one is left out and reported.
    void addCardsById(const nlohmann::json& ids, const inventory::Cards::Index* cardIndex = nullptr);
    // Removes the card at that position (from 1); the later cards move down.
    void removeCardByIndex(int index);
    std::vector<std::int64_t> getCardIds() const;
    // The hero's id, 0 without a hero.
    std::int64_t getHeroId() const;
    void setHero(std::shared_ptr<Hero> newHero) { hero.set(std::move(newHero)); }
    int getCardCount(std::int64_t cardId) const;

private:
    std::shared_ptr<const inventory::Cards> ownedCards;
};

}  // namespace game::model
