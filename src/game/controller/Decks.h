#pragma once
// Creating, editing, renaming and deleting decks: the working copy lives in the inventory's decks
// (`edit` beside the stored `saved`), the server stores the results.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "core/application/Controller.h"
#include "game/model/Deck.h"

namespace game::controller {

// A scene that shows a failed save (the card selection): the refusal, or the text "Connection Error".
class DeckSaveFailureView {
public:
    virtual ~DeckSaveFailureView() = default;
    virtual void saveFailed(const nlohmann::json& errData) = 0;
};

class Decks : public core::application::Controller {
public:
    using DeckPtr = std::shared_ptr<model::Deck>;
    using DeckCallback = std::function<void(const DeckPtr& deck)>;
    static constexpr const char* NEW_DECK_NAME = "Deckname";
    static constexpr const char* CONNECTION_ERROR = "Connection Error";

    using core::application::Controller::Controller;

    void fetchDecks();
    void startCreateDeck();
    void startEditDeck(const DeckPtr& deck);
    void startRenameDeck(const DeckPtr& deck);
    void saveCurrentDeck();
    // Id 0 is added, any other changed; then the overview of the stored deck.
    void saveDeck(const DeckPtr& deck);
    void onDeckAdded(const DeckPtr& deck, DeckCallback onDone);
    void onDeckChanged(const DeckPtr& deck, DeckCallback onDone);
    void deleteDeck(std::int64_t deckId);
    bool hasUnsavedChanges() const;

private:
    void openCardSelection();
    void store(const char* method, const DeckPtr& deck, bool withId, DeckCallback onDone);
    void redirect(const std::string& scene, nlohmann::json params);
};

}  // namespace game::controller
