/*
 * Drives deck editing through two slots of the inventory's decks: `saved`, the deck as stored, and
 * `edit`, the working copy. Starting to create, edit or rename fills both slots and opens a
 * screen, and the callbacks given to that screen look up `edit` when they run. Saves and renames
 * end in store, which sends the deck, puts the server's record into the model and clears `edit`. A
 * failed save keeps `edit` and is told to the current scene if that scene can show it. Screen
 * callbacks hold the controller weakly and do nothing once it is gone.
 */
#include "game/controller/Decks.h"

#include <algorithm>

#include "core/Application.h"
#include "core/application/view/Manager.h"
#include "platform/scene/Scene.h"
#include "core/helper/errorReport.h"
#include "game/controller/ServerCall.h"
#include "game/model/Config.h"
#include "game/model/Inventory.h"
#include "game/model/Translate.h"
#include "game/view/overlay/general/Callback.h"
#include "platform/system/TextField.h"

namespace game::controller {

namespace {
// A key that ignores card order: ids 12, 3 and 7 give "3_7_12". The sort is by number and repeated
// ids stay in, so a second copy of a card changes the key.
std::string sortedIds(const model::Deck& deck) {
    auto ids = deck.getCardIds();
    std::sort(ids.begin(), ids.end());
    std::string out;
    for (const auto id : ids) out += (out.empty() ? "" : "_") + std::to_string(id);
    return out;
}

// The current scene when it shows save failures.
std::shared_ptr<DeckSaveFailureView> failureView() {
    // Looked up at the moment of failure, because the player may have changed scenes since the
    // save began. Null when there is no game, no view or a scene of another kind.
    auto game = core::gameApplication();
    auto scene = game && game->view ? game->view->getCurrentScene() : nullptr;
    return std::dynamic_pointer_cast<DeckSaveFailureView>(scene);
}
}  // namespace

std::shared_ptr<Decks> Decks::ofGame() {
    auto game = core::gameApplication();
    return game ? game->getController<Decks>("decks") : nullptr;
}

// Without a running game view the request is dropped.
void Decks::redirect(const std::string& scene, nlohmann::json params) {
    auto game = core::gameApplication();
    if (game && game->view) game->view->redirect(scene, {.params = std::move(params)});
}

void Decks::fetchDecks() {
    callGame<Decks>(*this, "Decks.get", {.onSuccess = [](Decks& self, const nlohmann::json& result) {
                        self.getModel<model::Inventory>("inventory")->decks->init(result);
                    }});
}

void Decks::startCreateDeck() {
    auto decks = getModel<model::Inventory>("inventory")->decks;
    // A null `saved` marks a deck that was never stored, so hasUnsavedChanges answers true for it
    // from the start.
    decks->saved = nullptr;
    decks->edit = decks->makeDeck({{"deckName", NEW_DECK_NAME}});
    // The callback travels in the scene's parameters and may outlive this controller; a strong
    // pointer there would keep the controller alive.
    std::weak_ptr<Decks> weak = std::static_pointer_cast<Decks>(shared_from_this());
    std::function<void(std::shared_ptr<model::Hero>)> onChoose = [weak](std::shared_ptr<model::Hero> hero) {
        auto self = weak.lock();
        if (!self) return;
        // The slot may have been emptied since the selection opened. Then the hero goes nowhere,
        // but the card selection still opens.
        if (auto edit = self->getModel<model::Inventory>("inventory")->decks->edit) edit->setHero(std::move(hero));
        self->openCardSelection();
    };
    redirect("scrollListVertical.heroSelection", {{"close", "selection.deckedit"},
                                                  {"title", model::translate("selection", "heroTitle")},
                                                  {"chooseText", model::translate("general", "choose")},
                                                  {"hideXpBar", true},
                                                  {"hideNavigationBar", true},
                                                  {"onChoose", view::overlay::general::typedCallbackParam(onChoose)}});
}

void Decks::startEditDeck(const DeckPtr& deck) {
    if (!deck) return;
    auto decks = getModel<model::Inventory>("inventory")->decks;
    decks->saved = deck;
    // Changes go to the clone, which leaves `saved` as the state that hasUnsavedChanges compares
    // with.
    decks->edit = decks->cloneDeck(*deck);
    openCardSelection();
}

void Decks::startRenameDeck(const DeckPtr& deck) {
    if (!deck) return;
    auto decks = getModel<model::Inventory>("inventory")->decks;
    decks->saved = deck;
    decks->edit = decks->cloneDeck(*deck);
    std::weak_ptr<Decks> weak = std::static_pointer_cast<Decks>(shared_from_this());
    // Calls onDeckChanged rather than saveDeck because a rename returns to the deck's edit screen,
    // not to the overview. If `edit` was emptied meanwhile, store returns at once and no redirect
    // follows.
    std::function<void()> onContinue = [weak] {
        auto self = weak.lock();
        if (!self) return;
        self->onDeckChanged(self->getModel<model::Inventory>("inventory")->decks->edit, [weak](const DeckPtr&) {
            if (auto s = weak.lock()) s->redirect("selection.deckedit", {{"isInEditMode", true}});
        });
    };
    redirect("deckmanager.nameInput", {{"title", model::translate("deckmanager", "renameDeck")},
                                       {"onContinue", view::overlay::general::callbackParam(onContinue)}});
}

void Decks::openCardSelection() {
    std::weak_ptr<Decks> weak = std::static_pointer_cast<Decks>(shared_from_this());
    std::function<void(std::shared_ptr<model::card::Inventory>)> onTap = [weak](std::shared_ptr<model::card::Inventory> card) {
        auto self = weak.lock();
        if (!self || !card) return;
        // Each tap adds to whatever deck is in `edit` at that time, so a tap after dropEditedDeck
        // has no effect.
        if (auto edit = self->getModel<model::Inventory>("inventory")->decks->edit) edit->addCard(card);
    };
    redirect("deckmanager.cardSelection", {{"onTap", view::overlay::general::typedCallbackParam(onTap)}});
}

void Decks::saveCurrentDeck() { saveDeck(getModel<model::Inventory>("inventory")->decks->edit); }

void Decks::saveDeck(const DeckPtr& deck) {
    if (!deck) {
        core::helper::errorReport::logError("Tried to save invalid deck", "deckModel nil in Decks:saveDeck");
        return;
    }
    std::weak_ptr<Decks> weak = std::static_pointer_cast<Decks>(shared_from_this());
    // The id comes from the stored record because a new deck still has id 0 in the working copy.
    auto toOverview = [weak](const DeckPtr& stored) {
        if (auto self = weak.lock()) self->redirect("deckmanager.overview", {{"deckId", stored->id}});
    };
    if (deck->id == 0) onDeckAdded(deck, toOverview);
    else onDeckChanged(deck, toOverview);
}

// For both variants, onDone runs only after the server's record is in the model; a null deck or a
// failure ends without it.
void Decks::onDeckAdded(const DeckPtr& deck, DeckCallback onDone) { store("Decks.add", deck, false, std::move(onDone)); }
void Decks::onDeckChanged(const DeckPtr& deck, DeckCallback onDone) { store("Decks.change", deck, true, std::move(onDone)); }

void Decks::store(const char* method, const DeckPtr& deck, bool withId, DeckCallback onDone) {
    if (!deck) return;
    // Never more than the byte limit, and never half a character.
    const auto name = platform::TextField::cutUtf8(deck->name.get(), nameLimits().max);
    // The values are taken now, so changes made to the deck while the call is under way are not
    // part of it.
    nlohmann::json params = {{"deckName", name}, {"heroId", deck->getHeroId()}, {"cards", deck->getCardIds()}};
    if (withId) params["deckId"] = deck->id;
    callGame<Decks>(*this, method,
                    {.params = std::move(params),
                     .onSuccess =
                         [withId, onDone](Decks& self, const nlohmann::json& result) {
                             // An answer without the stored deck stored nothing: the edit stays.
                             const bool hasRecord = result.is_object() && result.contains("decks") && result["decks"].is_array() &&
                                                    !result["decks"].empty() && result["decks"][0].is_object();
                             auto decks = self.getModel<model::Inventory>("inventory")->decks;
                             // The model gets a deck built from the server's record, not the
                             // edited object, so a name shortened above appears as the server
                             // returned it. Only the first record of the answer is used.
                             auto stored = hasRecord ? decks->makeDeck(result["decks"][0]) : nullptr;
                             // An id of 0 or less cannot name a stored deck, so it counts as a
                             // failed save even though the call succeeded. The scene then gets the
                             // whole answer as its error data and onDone does not run.
                             if (!stored || stored->id <= 0) {
                                 if (auto v = failureView()) v->saveFailed(result);
                                 return;
                             }
                             if (withId) decks->updateDeck(stored->id, stored);
                             else decks->addDeck(stored);
                             // Cleared before onDone, so the callback already finds the model
                             // without an open edit.
                             decks->edit = nullptr;
                             if (onDone) onDone(stored);
                         },
                     .onError =
                         [](Decks&, const nlohmann::json& response) {
                             if (auto v = failureView()) v->saveFailed(response);
                         },
                     .onConnectionError =
                         [](Decks&) {
                             if (auto v = failureView()) v->saveFailed(CONNECTION_ERROR);
                         }});
}

void Decks::deleteDeck(std::int64_t deckId) {
    // The deck leaves the model in the success handler, so it stays listed while the call runs and
    // when it fails.
    callGame<Decks>(*this, "Decks.delete", {.params = nlohmann::json{{"deckId", deckId}},
                                            .onSuccess = [deckId](Decks& self, const nlohmann::json&) {
                                                self.getModel<model::Inventory>("inventory")->decks->deleteDeck(deckId);
                                            }});
}

// Each bound falls back on its own: a configuration with min 2 and max 5000 gives 2 and 20,
// because 5000 is above the accepted 1000.
Decks::NameLimits Decks::nameLimits() const {
    NameLimits limits;
    auto config = getModel<model::Config>("config");
    // The key is checked before it is read, since operator[] on a missing key would insert it or,
    // on a const object, be undefined.
    const auto* deck = config && config->textLength.is_object() && config->textLength.contains("deck") ? &config->textLength["deck"] : nullptr;
    if (!deck || !deck->is_object()) return limits;
    auto bound = [&](const char* key, std::size_t fallback) {
        const auto it = deck->find(key);
        if (it == deck->end() || !it->is_number()) return fallback;
        const double v = it->get<double>();
        // The range is checked before the cast because converting a negative or far too large
        // double to size_t is undefined. NaN fails the comparison and takes the fallback; a
        // fraction is cut, so 12.7 becomes 12.
        return v >= 0 && v <= 1000 ? static_cast<std::size_t>(v) : fallback;
    };
    limits.min = bound("min", limits.min);
    limits.max = bound("max", limits.max);
    return limits;
}

// Both ends are included. With limits 3 and 20, "Größe" counts as 7 bytes and passes, while the
// single letter "Ä" counts as 2 and is too short.
bool Decks::isNameLengthValid(const std::string& name, const NameLimits& limits) {
    return name.size() >= limits.min && name.size() <= limits.max;
}

// `saved` stays as it is, so hasUnsavedChanges then answers false for a deck that had been stored,
// but still true for a new one.
void Decks::dropEditedDeck() { getModel<model::Inventory>("inventory")->decks->edit = nullptr; }

bool Decks::hasUnsavedChanges() const {
    auto decks = getModel<model::Inventory>("inventory")->decks;
    const auto& saved = decks->saved;
    const auto& edit = decks->edit;
    // The order matters: a missing `saved` means a new deck and wins over a missing `edit`, which
    // otherwise means that nothing is being changed.
    if (!saved) return true;
    if (!edit) return false;
    if (edit->name.get() != saved->name.get()) return true;
    if (edit->hero.get() != saved->hero.get()) return true;
    return sortedIds(*edit) != sortedIds(*saved);
}

}  // namespace game::controller
