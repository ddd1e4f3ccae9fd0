#pragma once
// Creating, editing, renaming and deleting decks: the working copy lives in the inventory's decks
// (`edit` beside the stored `saved`), the server stores the results.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "core/application/Controller.h"
#include "game/model/Deck.h"
#include "game/view/element/button/DeckRename.h"

namespace game::controller {

// A scene that shows a failed save (the card selection): the refusal, or the text "Connection Error".
class DeckSaveFailureView {
public:
    virtual ~DeckSaveFailureView() = default;
    virtual void saveFailed(const nlohmann::json& errData) = 0;
};

class Decks : public core::application::Controller, public view::element::button::DeckRenamer {
public:
    using DeckPtr = std::shared_ptr<model::Deck>;
    using DeckCallback = std::function<void(const DeckPtr& deck)>;
    static constexpr const char* NEW_DECK_NAME = "Deckname";
    static constexpr const char* CONNECTION_ERROR = "Connection Error";

    using core::application::Controller::Controller;

    // The game application's decks controller (none without a game).
    static std::shared_ptr<Decks> ofGame();

    void fetchDecks();
    void startCreateDeck();
    void startEditDeck(const DeckPtr& deck);
    void startRenameDeck(const DeckPtr& deck) override;
    void saveCurrentDeck();
    // Id 0 is added, any other changed; then the overview of the stored deck.
    void saveDeck(const DeckPtr& deck);
    void onDeckAdded(const DeckPtr& deck, DeckCallback onDone);
    void onDeckChanged(const DeckPtr& deck, DeckCallback onDone);
    void deleteDeck(std::int64_t deckId);
    bool hasUnsavedChanges() const;
    // Drops the deck being edited (the player left its screens).
    void dropEditedDeck();

    // The byte limits of a deck name (`textLength.deck` of the configuration; 3 and 20 without).
    struct NameLimits {
        std::size_t min = 3, max = 20;
    };
    NameLimits nameLimits() const;
    // Whether the name's length in UTF-8 bytes lies within the limits.
    static bool isNameLengthValid(const std::string& name, const NameLimits& limits);

private:
    void openCardSelection();
    void store(const char* method, const DeckPtr& deck, bool withId, DeckCallback onDone);
    void redirect(const std::string& scene, nlohmann::json params);
};

}  // namespace game::controller
