// The deck screens against the devserver: the deck management with its tiles and quick-edit mode,
// the card selection, the name input and the overview, with real "Decks.add", "Decks.change" and
// "Decks.delete" answers; each screen is also rendered headless to build/deck-scenes/<name>.png.
#include <filesystem>
#include <iostream>

#include <gtest/gtest.h>

#include "GameWorld.h"
#include "core/application/view/Manager.h"
#include "game/Application.h"
#include "game/model/Checkpoints.h"
#include "game/controller/Decks.h"
#include "game/model/Inventory.h"
#include "game/model/Translate.h"
#include "game/view/component/pageview/item/deck/EditableDeck.h"
#include "game/view/component/pageview/item/deck/Empty.h"
#include "game/view/component/city/MainNavi.h"
#include "game/view/element/button/navigation/Pvp.h"
#include "game/view/overlay/character/Detail.h"
#include "game/view/element/text/ErrorMessage.h"
#include "game/view/overlay/general/Question.h"
#include "game/view/scene/deckmanager/CardSelection.h"
#include "game/view/scene/deckmanager/NameInput.h"
#include "game/view/scene/deckmanager/Overview.h"
#include "game/view/scene/scrollListVertical/HeroSelection.h"
#include "game/view/scene/selection/Deck.h"
#include "game/view/scene/selection/Deckedit.h"
#include "game/view/overlay/general/Callback.h"
#include "support/ClientRoad.h"

namespace {

using nlohmann::json;
using game::view::scene::deckmanager::CardSelection;
using game::view::scene::deckmanager::NameInput;
using game::view::scene::deckmanager::Overview;
using game::view::scene::selection::Deckedit;
using EditableTile = game::view::component::pageview::item::deck::EditableDeck;
using NewTile = game::view::component::pageview::item::deck::Empty;

// Whether the text is well-formed UTF-8 (what a JSON peer accepts).
bool isUtf8(const std::string& s) {
    // With its default error handler dump() throws on a malformed byte sequence, so a text cut in
    // the middle of a character ends in the catch.
    try {
        (void)json(s).dump();
        return true;
    } catch (const json::exception&) {
        return false;
    }
}

// Drives a real client against a local devserver. The tests act on the shown scenes and on the
// models behind them, then compare the calls the server recorded with what the models hold.
class DeckManager : public testsupport::ClientRoad {
protected:
    DeckManager() : ClientRoad("decks") {}
    void SetUp() override {
        ClientRoad::SetUp();
        writeIdentifier("device-d");
        startServer();
        // The account is registered under the identifier written above, and both are in place
        // before a test starts the client.
        server->lobby().addAccount("device-d", {{8, "Bea", "de", 696}});
    }
    // The client is started from the test and not from SetUp, so a test can first change the game
    // world it will load. `drawn` has to be set before startClient.
    void reachFirstScreen(bool graphics = false) {
        drawn = graphics;
        startClient();
        ASSERT_TRUE(pump([&] { return game() && game()->initialized && scene() != "game.main"; })) << scene();
    }
    // Waits for a condition that depends on the server's answer, for at most realMs. advance() in
    // contrast moves the engine's time by a fixed amount and checks nothing.
    bool pump(const std::function<bool()>& done, double realMs = 8000) { return pumpUntil(done, realMs, 10); }
    void advance(double ms) { engine->runtime().advance(ms); }
    std::shared_ptr<game::Application> game() const { return std::static_pointer_cast<game::Application>(core::gameApplication()); }
    std::shared_ptr<game::model::inventory::Decks> decks() const { return game()->getModel<game::model::Inventory>("inventory")->decks; }
    std::shared_ptr<game::controller::Decks> controller() const { return game()->getController<game::controller::Decks>("decks"); }
    template <class T>
    std::shared_ptr<T> current() const {
        // Gives null when a scene of another type is shown and prints that scene's name, so
        // callers must check the result before using it.
        auto shown = std::dynamic_pointer_cast<T>(game()->view->getCurrentScene());
        if (!shown) std::cerr << "current scene: " << scene() << "\n";
        return shown;
    }
    template <class T>
    std::shared_ptr<T> show(const std::string& name, json params = json::object()) {
        // The redirect is asked for with time 0, but the scene is read only after 400 ms of engine
        // time. The result is null if another scene is then current.
        game()->view->redirect(name, {.params = std::move(params), .time = 0});
        advance(400);
        return current<T>();
    }
    // Presses yes on the question shown now.
    void answerYes() {
        // An ASSERT in a helper leaves only the helper. If no question is shown, the test is
        // marked as failed but its body goes on after the call.
        auto question = std::dynamic_pointer_cast<game::view::overlay::general::Question>(game()->view->getCurrentOverlay());
        ASSERT_TRUE(question);
        advance(500);
        std::static_pointer_cast<core::widget::Button>(question->getYesButton())->triggerPressEvent();
        advance(600);
    }
    // The name input once its continue button has faded in.
    std::shared_ptr<NameInput> nameInputReady() {
        auto input = current<NameInput>();
        // The helper returns a value, which ASSERT macros do not allow, so it uses EXPECT and
        // guards each later step. Callers assert the returned pointer themselves.
        EXPECT_TRUE(input) << scene();
        if (input) advance(2200);
        // Ends the editing if the box has the focus, so the tests read the value and the button in
        // the same state whether or not the box opened with the focus.
        if (input && input->inputBox->isEditing()) input->inputBox->unsetFocus();
        advance(50);
        return input;
    }
    // No deck gives an empty list, so a comparison with expected cards fails with a readable
    // difference instead of a crash.
    std::vector<std::int64_t> ids(const std::shared_ptr<game::model::Deck>& d) const { return d ? d->getCardIds() : std::vector<std::int64_t>{}; }
    std::size_t calls(const std::string& method) const { return server->callsOf(method).size(); }
    bool hasErrorMessage(const std::shared_ptr<CardSelection>& s) const {
        // Looks only at the direct children of the scene's view and compares the literal text, so
        // a message nested deeper or worded differently does not count.
        for (const auto& child : s->view()->children())
            if (auto m = std::dynamic_pointer_cast<game::view::element::text::ErrorMessage>(child))
                if (m->getText()->text == "Save failed!") return true;
        return false;
    }
};

TEST_F(DeckManager, ANewDeckGoesFromTheNewDeckTileThroughHeroCardsAndNameToTheOverviewOfTheStoredDeck) {
    reachFirstScreen();
    auto hub = show<Deckedit>("selection.deckedit");
    ASSERT_TRUE(hub);
    ASSERT_EQ(hub->items.size(), 3u);  // two decks, then the new-deck tile (limit 5)
    auto newTile = std::dynamic_pointer_cast<NewTile>(hub->items.back());
    ASSERT_TRUE(newTile && newTile->button);
    newTile->button->triggerPressEvent();
    advance(400);
    auto heroes = current<game::view::scene::scrollListVertical::HeroSelection>();
    ASSERT_TRUE(heroes) << scene();
    ASSERT_TRUE(decks()->edit);
    // A new deck has an edit but no stored deck beside it. An edit of an existing deck has both,
    // which is how the name-limit test sets one up by hand.
    EXPECT_FALSE(decks()->saved);
    EXPECT_EQ(decks()->edit->name.get(), "Deckname");
    heroes->selectHero(game()->getModel<game::model::Inventory>("inventory")->heroes->getHeroById(3));
    heroes->pressContinue();
    advance(400);
    auto cards = current<CardSelection>();
    ASSERT_TRUE(cards) << scene();
    // The new deck has no cards yet, and the continue button stays off until there are some.
    EXPECT_FALSE(cards->continueButton->isActive());
    // Repeats are kept, in the order the cards went in.
    const std::vector<std::int64_t> order = {5, 2, 5, 9, 1, 2, 3, 4, 6, 8};
    auto owned = game()->getModel<game::model::Inventory>("inventory")->cards;
    for (const auto id : order) cards->onTap(owned->getCardById(id));
    advance(50);
    // The list has 5 and 2 twice each, so a set or a sorted list in place of the plain sequence
    // would fail here.
    ASSERT_EQ(ids(decks()->edit), order);
    EXPECT_EQ(cards->cardsInDeck.size(), 10u);
    EXPECT_FALSE(cards->canAddMoreCards());
    EXPECT_TRUE(cards->continueButton->isActive());
    // Ten cards: no question; a new deck always names itself first, even with a valid name.
    cards->pressContinue();
    advance(400);
    // Leaving the card selection sends nothing for a new deck. The call goes out only after the
    // name input's continue button.
    EXPECT_EQ(calls("Decks.add"), 0u);
    auto input = nameInputReady();
    ASSERT_TRUE(input);
    EXPECT_EQ(input->headline->text, game::model::translate("deckmanager", "chooseName"));
    EXPECT_TRUE(input->buttonContinue->isActive());
    input->pressContinue();
    ASSERT_TRUE(pump([&] { return scene() == "game.deckmanager.overview"; })) << scene();
    const auto added = server->callsOf("Decks.add");
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0].request["params"], (json{{"deckName", "Deckname"}, {"heroId", 3}, {"cards", order}}));
    advance(400);
    auto overview = current<Overview>();
    ASSERT_TRUE(overview && overview->model);
    // The account starts with decks 21 and 22, so an id above 22 can only be the one the server
    // gave to the added deck.
    EXPECT_GT(overview->model->id, 22);
    // This compares pointers: the overview has to show the very deck object the inventory holds,
    // not a copy of it.
    EXPECT_EQ(decks()->getDeckById(overview->model->id), overview->model);
    EXPECT_EQ(ids(overview->model), order);
    EXPECT_FALSE(decks()->edit);
    // Cards and free slots add up to ten. A full deck has 10 cards and no slots, while deck 21 in
    // the next test has 4 cards and 6 slots.
    EXPECT_EQ(overview->cards->list.size(), 10u);
    EXPECT_TRUE(overview->cards->slots.empty());
    EXPECT_EQ(overview->name->text, "Deckname");
}

TEST_F(DeckManager, AnEditWithAValidNameIsSavedStraightFromTheCardSelection) {
    reachFirstScreen();
    auto overview = show<Overview>("deckmanager.overview", {{"deckId", 21}});
    ASSERT_TRUE(overview && overview->model);
    EXPECT_EQ(overview->cards->list.size(), 4u);
    EXPECT_EQ(overview->cards->slots.size(), 6u);
    overview->buttonEditDeck->triggerPressEvent();
    advance(400);
    auto cards = current<CardSelection>();
    ASSERT_TRUE(cards) << scene();
    ASSERT_EQ(ids(decks()->edit), (std::vector<std::int64_t>{1, 5, 9, 13}));
    // Taking out the second card moves the later ones left.
    cards->takeOut(2);
    advance(300);
    EXPECT_EQ(ids(decks()->edit), (std::vector<std::int64_t>{1, 9, 13}));
    EXPECT_EQ(cards->cardsInDeck.size(), 3u);
    // The edit is a copy. The stored deck keeps its four cards until the server has accepted the
    // change.
    EXPECT_EQ(ids(decks()->getDeckById(21)), (std::vector<std::int64_t>{1, 5, 9, 13}));
    // Three cards ask first; yes saves at once ("Fire" is a valid name).
    cards->pressContinue();
    advance(100);
    answerYes();
    ASSERT_TRUE(pump([&] { return scene() == "game.deckmanager.overview"; })) << scene();
    const auto changed = server->callsOf("Decks.change");
    ASSERT_EQ(changed.size(), 1u);
    // The change carries the whole deck, with the name and the hero that were not touched, and not
    // just the cards that differ.
    EXPECT_EQ(changed[0].request["params"], (json{{"deckId", 21}, {"deckName", "Fire"}, {"heroId", 1}, {"cards", {1, 9, 13}}}));
    EXPECT_EQ(ids(decks()->getDeckById(21)), (std::vector<std::int64_t>{1, 9, 13}));
    EXPECT_FALSE(decks()->edit);
}

TEST_F(DeckManager, ARenameSavesAndReturnsToTheDeckManagementInQuickEditMode) {
    reachFirstScreen();
    auto hub = show<Deckedit>("selection.deckedit");
    ASSERT_TRUE(hub);
    EXPECT_FALSE(hub->isInEditMode());
    hub->getEditButton()->triggerPressEvent();
    advance(100);
    // The tiles follow the order of the decks, so index 1 is deck 22, named "Tide".
    auto tile = std::dynamic_pointer_cast<EditableTile>(hub->items[1]);
    ASSERT_TRUE(tile && tile->nameEditButton && tile->deleteButton);
    tile->nameEditButton->triggerPressEvent();
    advance(400);
    auto input = nameInputReady();
    ASSERT_TRUE(input);
    EXPECT_EQ(input->headline->text, game::model::translate("deckmanager", "renameDeck"));
    EXPECT_EQ(input->inputBox->getValue(), "Tide");
    input->inputBox->updateValue("Флот");  // 4 characters, 8 bytes
    input->pressContinue();
    // Both conditions are needed: the scene shows that the client went back, and the call count
    // shows that the rename was sent and not just dropped.
    ASSERT_TRUE(pump([&] { return scene() == "game.selection.deckedit" && calls("Decks.change") == 1; })) << scene();
    advance(400);
    EXPECT_EQ(server->callsOf("Decks.change")[0].request["params"],
              (json{{"deckId", 22}, {"deckName", "Флот"}, {"heroId", 2}, {"cards", {3, 7, 11}}}));
    // The scene is fetched again because the one shown after the rename need not be the object
    // held from before it. The checks below are about the scene the player now sees.
    hub = current<Deckedit>();
    ASSERT_TRUE(hub);
    EXPECT_TRUE(hub->isInEditMode());
    EXPECT_TRUE(hub->getEditButton()->getEditMode());
    EXPECT_DOUBLE_EQ(hub->dimming->alpha, 0.6);
    EXPECT_EQ(hub->title, game::model::translate("deck", "deleteTitle"));
    auto renamed = std::dynamic_pointer_cast<EditableTile>(hub->items[1]);
    ASSERT_TRUE(renamed && renamed->deleteButton);
    EXPECT_EQ(renamed->deck->getDeckName(), "Флот");
    // In the mode a tap on a tile opens nothing.
    EXPECT_FALSE(std::dynamic_pointer_cast<NewTile>(hub->items.back())->button);
}

TEST_F(DeckManager, DeletingADeckAtTheLimitShowsTheHiddenNewDeckTileInQuickEditMode) {
    // The account has two decks, so a limit of 2 leaves no room for another. The world must be
    // edited before the client starts and loads it.
    server->gameWorld().edit([](json& s) { s["decks"]["deckLimit"] = 2; });
    reachFirstScreen();
    auto hub = show<Deckedit>("selection.deckedit");
    ASSERT_TRUE(hub);
    // At the limit the new-deck tile is kept aside in hiddenNewCard and is not part of items, so
    // only the two decks are counted.
    ASSERT_EQ(hub->items.size(), 2u);
    ASSERT_TRUE(hub->hiddenNewCard);
    EXPECT_FALSE(hub->hiddenNewCard->isVisible);
    hub->getEditButton()->triggerPressEvent();
    advance(100);
    auto first = std::dynamic_pointer_cast<EditableTile>(hub->items[0]);
    ASSERT_TRUE(first && first->deleteButton);
    first->deleteButton->triggerPressEvent();
    advance(100);
    answerYes();
    ASSERT_TRUE(pump([&] { return decks()->getCount() == 1; }));
    EXPECT_EQ(server->callsOf("Decks.delete")[0].request["params"], (json{{"deckId", 21}}));
    // The count is 2 as before the delete, now made of one deck and the new-deck tile. That is why
    // the type of each tile is checked as well.
    ASSERT_EQ(hub->items.size(), 2u);
    EXPECT_EQ(std::dynamic_pointer_cast<EditableTile>(hub->items[0])->getId(), 22);
    auto shown = std::dynamic_pointer_cast<NewTile>(hub->items[1]);
    ASSERT_TRUE(shown);
    // The tile has moved from hiddenNewCard into items, so the scene no longer holds a hidden one.
    EXPECT_FALSE(hub->hiddenNewCard);
    EXPECT_TRUE(shown->isVisible);
    EXPECT_TRUE(shown->isEditable);
    EXPECT_FALSE(shown->button);  // quick-edit mode: no "add"
    // A refused delete changes nothing.
    server->refuseMethod("Decks.delete", {"deck_not_found"});
    std::dynamic_pointer_cast<EditableTile>(hub->items[0])->askDelete();
    advance(100);
    answerYes();
    ASSERT_TRUE(pump([&] { return calls("Decks.delete") == 2; }));
    // The pump above ends as soon as the server has the call. Without this wait the checks could
    // pass before the refusal has reached the client.
    settle(2000);
    EXPECT_EQ(decks()->getCount(), 1);
    EXPECT_EQ(hub->items.size(), 2u);
}

TEST_F(DeckManager, ReorderedCardsAreNoUnsavedChangeAndLeaveWithoutAQuestion) {
    reachFirstScreen();
    controller()->startEditDeck(decks()->getDeckById(21));
    advance(400);
    auto cards = current<CardSelection>();
    ASSERT_TRUE(cards) << scene();
    auto owned = game()->getModel<game::model::Inventory>("inventory")->cards;
    // Taking out position 1 leaves 5, 9, 13, and tapping card 1 adds it at the end, giving 5, 9,
    // 13, 1.
    cards->takeOut(1);
    advance(300);
    cards->onTap(owned->getCardById(1));  // the same cards, the first now last
    advance(50);
    EXPECT_EQ(ids(decks()->edit), (std::vector<std::int64_t>{5, 9, 13, 1}));
    // The comparison with the stored deck ignores the order of the cards, so these four count as
    // unchanged although their sequence differs.
    EXPECT_FALSE(controller()->hasUnsavedChanges());
    cards->getCloseButton()->triggerPressEvent();
    advance(400);
    EXPECT_EQ(scene(), "game.selection.deckedit");
    EXPECT_FALSE(game()->view->getCurrentOverlay());
    // Leaving without a question also drops the edit, so the new order is not kept.
    EXPECT_FALSE(decks()->edit);
    // A real change asks, and "no" stays with the edit kept.
    controller()->startEditDeck(decks()->getDeckById(21));
    advance(400);
    cards = current<CardSelection>();
    ASSERT_TRUE(cards);
    // Position 4 is card 13. The edit is left with 1, 5, 9, which is a different set of cards and
    // so counts as a change.
    cards->takeOut(4);
    advance(300);
    EXPECT_TRUE(controller()->hasUnsavedChanges());
    cards->getCloseButton()->triggerPressEvent();
    advance(300);
    auto question = std::dynamic_pointer_cast<game::view::overlay::general::Question>(game()->view->getCurrentOverlay());
    ASSERT_TRUE(question);
    advance(500);
    // Pressing no must keep both the scene and the edit, so the card taken out is still out
    // afterwards.
    std::static_pointer_cast<core::widget::Button>(question->getNoButton())->triggerPressEvent();
    advance(600);
    EXPECT_EQ(scene(), "game.deckmanager.cardSelection");
    EXPECT_EQ(ids(decks()->edit), (std::vector<std::int64_t>{1, 5, 9}));
}

// Names are measured and cut in UTF-8 bytes (limits 3 to 20), never inside a character.
TEST_F(DeckManager, NameLimitsCountAndCutUtf8Bytes) {
    reachFirstScreen();
    struct Case {
        const char* given;
        const char* shown;  // in the box (cut at the last whole character within 20 bytes)
        bool canContinue;
    };
    // The same name as in the first case, used further down on the way through the card selection.
    const std::string a11 = "ÄÄÄÄÄÄÄÄÄÄÄ";  // 11 characters, 22 bytes
    const Case cases[] = {
        {"ÄÄÄÄÄÄÄÄÄÄÄ", "ÄÄÄÄÄÄÄÄÄÄ", true},   // 22 bytes: 20
        {"aÄÄÄÄÄÄÄÄÄÄ", "aÄÄÄÄÄÄÄÄÄ", true},   // 21 bytes: 19, not 20 with half an Ä
        {"日本語の名前です", "日本語の名前", true},  // 24 bytes: 18
        {"é", "é", false},                     // 1 character but 2 bytes: too short
        {"éa", "éa", true},                    // 3 bytes
        {"ab", "ab", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        // Sets up the edit of a stored deck without going through the card selection. The clone
        // takes the test name, so deck 21 keeps its own name from case to case.
        decks()->saved = decks()->getDeckById(21);
        decks()->edit = decks()->cloneDeck(*decks()->saved);
        decks()->edit->name.set(c.given);
        show<NameInput>("deckmanager.nameInput", {{"title", "x"}});
        auto input = nameInputReady();
        ASSERT_TRUE(input);
        EXPECT_EQ(input->inputBox->getValue(), c.shown);
        EXPECT_TRUE(isUtf8(input->inputBox->getValue()));
        EXPECT_EQ(input->buttonContinue->isActive(), c.canContinue);
        // The error text is a single space when there is nothing to report, so a comparison with
        // an empty string would fail here.
        EXPECT_EQ(input->errorText->text == " ", c.canContinue) << input->errorText->text;
        // Leaves the name input, so that the next case opens it again and the box takes its value
        // from the new edit.
        show<Deckedit>("selection.deckedit");
    }

    // Eleven characters fit the limit of 20 but 22 bytes do not: the card selection asks for a
    // name instead of saving, and what goes out is whole characters within 20 bytes.
    decks()->edit = nullptr;
    // Deck 22 has the three cards 3, 7 and 11, fewer than ten, so the question comes up before the
    // name is looked at.
    controller()->startEditDeck(decks()->getDeckById(22));
    advance(400);
    // Set on the edit directly, past the input box, so the card selection meets a name that has
    // not been cut yet.
    decks()->edit->name.set(a11);
    auto cards = current<CardSelection>();
    ASSERT_TRUE(cards);
    cards->pressContinue();
    advance(100);
    answerYes();
    EXPECT_EQ(scene(), "game.deckmanager.nameInput");
    // Yes to the question does not save this time. The scene changes to the name input and no call
    // has gone out.
    EXPECT_EQ(calls("Decks.change"), 0u);
    auto input = nameInputReady();
    ASSERT_TRUE(input);
    input->pressContinue();
    ASSERT_TRUE(pump([&] { return calls("Decks.change") == 1; }));
    // Ten of the eleven characters are left, at 2 bytes each exactly the 20 bytes allowed.
    EXPECT_EQ(server->callsOf("Decks.change")[0].request["params"]["deckName"], "ÄÄÄÄÄÄÄÄÄÄ");

    // The controller never sends more than the limit, or half a character, whatever the deck holds.
    pump([&] { return scene() == "game.deckmanager.overview"; });
    decks()->saved = decks()->getDeckById(21);
    decks()->edit = decks()->cloneDeck(*decks()->saved);
    decks()->edit->name.set("aÄÄÄÄÄÄÄÄÄÄ");
    // Called directly, so neither the card selection nor the input box can cut the name first. The
    // 21 bytes become 19, since the tenth Ä would end at byte 21.
    controller()->saveCurrentDeck();
    ASSERT_TRUE(pump([&] { return calls("Decks.change") == 2; }));
    // Index 1 is this save. Index 0 is the one made through the name input above.
    const std::string sent = server->callsOf("Decks.change")[1].request["params"]["deckName"];
    EXPECT_EQ(sent, "aÄÄÄÄÄÄÄÄÄ");
}

// A refused, failed or empty answer leaves the stored deck, the edit and the screen as they were,
// shows the error, and lets the player try again.
TEST_F(DeckManager, AFailedSaveKeepsTheDeckAndTheScreenAndShowsTheError) {
    reachFirstScreen();
    // A way for the save to go wrong, applied to the running server just before the edit starts.
    // The three are a refusal, a lost connection, and a success whose result has no deck in it.
    struct Case {
        const char* name;
        std::function<void()> breakServer;
    };
    const Case cases[] = {
        {"refused", [&] { server->refuseMethod("Decks.change", {"invalid_deck"}); }},
        {"no connection", [&] { server->dropMethod("Decks.change"); }},
        {"no deck in the answer",
         [&] { server->addMethod("Decks.change", [](const devserver::RpcCall&) { return devserver::RpcReply::success(json::object()); }); }},
    };
    int reports = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.breakServer();
        controller()->startEditDeck(decks()->getDeckById(21));
        advance(400);
        auto cards = current<CardSelection>();
        ASSERT_TRUE(cards) << scene();
        // The pointer is kept to check below that the very same edit is still there after the
        // failure, not a fresh copy of the stored deck.
        auto edit = decks()->edit;
        cards->takeOut(1);
        advance(300);
        // Calls from the earlier cases stay in the server's list, so each case waits for one more
        // than it found.
        const std::size_t before = calls("Decks.change");
        cards->pressContinue();
        advance(100);
        answerYes();
        // Waits for the call and for the message on the screen, since the call alone says nothing
        // about how the client took the answer. The limit is raised from the default 8000 ms to
        // 15000.
        ASSERT_TRUE(pump([&] { return calls("Decks.change") == before + 1 && hasErrorMessage(cards); }, 15000));
        advance(100);
        EXPECT_EQ(scene(), "game.deckmanager.cardSelection");
        EXPECT_EQ(decks()->edit, edit);
        EXPECT_EQ(ids(edit), (std::vector<std::int64_t>{5, 9, 13}));
        EXPECT_EQ(ids(decks()->getDeckById(21)), (std::vector<std::int64_t>{1, 5, 9, 13}));
        // The button has to be active again, or the player could not retry the save from this
        // screen.
        EXPECT_TRUE(cards->continueButton->isActive());
        ++reports;
        show<Deckedit>("selection.deckedit");
        // Removes the broken behaviour, so that one case does not leak into the next or into the
        // part after the loop.
        server->clearMethodControls();
    }
    EXPECT_EQ(reports, 3);

    // On the name input: the error text, and continue comes back.
    server->refuseMethod("Decks.add", {"deck_limit_reached"});
    controller()->startCreateDeck();
    advance(400);
    current<game::view::scene::scrollListVertical::HeroSelection>()->pressContinue();
    advance(400);
    auto cards = current<CardSelection>();
    ASSERT_TRUE(cards);
    auto owned = game()->getModel<game::model::Inventory>("inventory")->cards;
    // Ten cards, so pressing continue leads to the name input without a question in between.
    for (const auto id : {1, 2, 3, 4, 5, 6, 8, 9, 10, 11}) cards->onTap(owned->getCardById(id));
    cards->pressContinue();
    advance(400);
    auto input = nameInputReady();
    ASSERT_TRUE(input);
    input->pressContinue();
    // The text changes from the single space to the error only once the answer is handled, so the
    // wait covers both the call and its result.
    ASSERT_TRUE(pump([&] { return calls("Decks.add") == 1 && input->errorText->text != " "; }));
    EXPECT_EQ(input->errorText->text, game::model::translate("deckEdit", "error_save"));
    EXPECT_EQ(scene(), "game.deckmanager.nameInput");
    EXPECT_TRUE(input->buttonContinue->isActive());
    // The refused deck was not added to the list, and the edit with its ten cards is kept for
    // another try.
    EXPECT_EQ(decks()->getCount(), 2);
    ASSERT_TRUE(decks()->edit);
    EXPECT_EQ(decks()->edit->cards.getCount(), 10);
}

// Every deck screen drawn headless, written for a look.
// Deleting the last deck when it opened a row moves the list 235 points toward the top, never past
// it; any other delete keeps the offset. The decks are 21 (five rows with the new-deck tile).
TEST_F(DeckManager, ADeleteMovesTheScrollOffsetOnlyWhenTheLastDeckOpenedARow) {
    server->gameWorld().edit([](json& s) {
        json list = json::array();
        // The ids run from 31 to 51 and the names from D1 to D21. The hero is 1 + i % 3, so decks
        // 1, 2 and 3 have heroes 2, 3 and 1.
        for (int i = 1; i <= 21; ++i) list.push_back({{"deckId", 30 + i}, {"deckName", "D" + std::to_string(i)}, {"heroId", 1 + i % 3}, {"cards", {1, 5}}});
        s["decks"]["decks"] = list;
        // With a limit of 30 there is room for another deck at every step, so the new-deck tile
        // stays in the list throughout.
        s["decks"]["deckLimit"] = 30;
        // Decks 31 and 32 are first and second in the list. The cases below delete neither of
        // them.
        s["decks"]["selectedDecks"] = {{"PvE", 31}, {"PvP", 32}};
    });
    reachFirstScreen();
    auto hub = show<Deckedit>("selection.deckedit");
    ASSERT_TRUE(hub);
    ASSERT_EQ(decks()->getCount(), 21);
    struct Case {
        const char* label;
        int index;          // of the deleted deck, from 1
        double offsetBefore;
        double offsetAfter;
    };
    // The cases build on each other, with the count going from 21 down to 15. A row holds five
    // tiles, so decks 1, 6, 11, 16 and 21 open one. Index 18 is the last deck once three are gone.
    // From -500 the list moves to -500 + 235 = -265, while -100 + 235 = 135 is held at 0.
    const std::vector<Case> cases = {
        {"the last deck, first of its row", 21, -500, -265},
        {"a deck inside a row", 3, -500, -500},
        {"the first deck of a row, not the last deck", 6, -500, -500},
        {"the last deck, not first of its row", 18, -400, -400},
        {"the last deck again, not first of its row", 17, -400, -400},
        {"the last deck, first of its row, near the top", 16, -100, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        auto deck = decks()->list.getByIndex(c.index);
        ASSERT_TRUE(deck && *deck);
        const int count = decks()->getCount();
        hub->scrollList->scrollToPosition(c.offsetBefore);
        // Makes sure the list really took the starting offset. If it had been limited to another
        // value, the check after the delete would prove nothing.
        ASSERT_DOUBLE_EQ(hub->scrollList->getContentPosition().y, c.offsetBefore);
        controller()->deleteDeck((*deck)->id);
        ASSERT_TRUE(pump([&] { return decks()->getCount() == count - 1; }));
        // Lets a scroll movement run to its end, with 100 ms to spare, before the offset is read.
        advance(core::widget::ScrollListVertical::INIT_SCROLL_MS + 100);
        EXPECT_DOUBLE_EQ(hub->scrollList->getContentPosition().y, c.offsetAfter);
        // The list shows the remaining tiles and the new-deck tile.
        std::size_t shown = 0;
        for (const auto& row : hub->scrollList->getRows()) shown += row->getItems().size();
        EXPECT_EQ(shown, static_cast<std::size_t>(decks()->getCount()) + 1);
        // The scene must not hold on to the tile of a deleted deck, so every tile it still lists
        // has to be alive.
        for (const auto& tile : hub->items) EXPECT_FALSE(tile->isRemoved());
    }
}

// A hold on a deck tile (also in quick-edit mode) and on the overview's hero opens that deck's hero,
// kept over open overlays, from the held object's centre on the screen.
TEST_F(DeckManager, HoldsOnTilesAndOnTheOverviewsHeroOpenTheDecksHero) {
    reachFirstScreen();
    // Touches the centre of the object and keeps the touch down for 600 ms of engine time, which
    // makes it a hold and not a tap. Returns the touched point in screen coordinates.
    auto holdAt = [&](const platform::DisplayObjectPtr& object) {
        const auto b = object->contentBounds();
        const double x = (b.xMin + b.xMax) / 2, y = (b.yMin + b.yMax) / 2;
        engine->display().input().injectTouch("began", x, y);
        advance(600);
        engine->display().input().injectTouch("ended", x, y);
        advance(20);
        return platform::Point{x, y};
    };
    auto overlays = [&] { return game()->view->getOverlayManager(); };
    // What the hold opened: the detail of that hero, from that point, over the overlay below.
    auto expectDetail = [&](const std::shared_ptr<game::model::Deck>& deck, std::optional<platform::Point> at, std::size_t below) {
        const auto& shown = overlays()->shownOverlays();
        // Exactly one overlay more than before: the hold must neither open the detail twice nor
        // close what was below it.
        ASSERT_EQ(shown.size(), below + 1);
        const auto& entry = shown.back();
        auto detail = std::dynamic_pointer_cast<game::view::overlay::character::Detail>(entry.instance);
        ASSERT_TRUE(detail);
        // Compares pointers, so the detail has to show the hero object of that deck and not an
        // equal one.
        EXPECT_EQ(detail->model, deck->hero.get());
        EXPECT_TRUE(entry.options.keepOverlays);
        EXPECT_EQ(entry.options.time, std::optional<double>(0));
        if (at) {
            // The default of -1 lies off the expected points, so a parameter that was not passed
            // fails the check. A difference of up to one unit is accepted.
            EXPECT_NEAR(entry.options.params.value("startX", -1.0), at->x, 1);
            EXPECT_NEAR(entry.options.params.value("startY", -1.0), at->y, 1);
        }
    };
    auto hideAll = [&] {
        while (!overlays()->shownOverlays().empty()) {
            const std::size_t n = overlays()->shownOverlays().size();
            game()->view->hideOverlay({.time = 0});
            advance(300);
            // Gives up when hiding did not lower the count, since the loop would otherwise run
            // forever on an overlay that stays.
            if (overlays()->shownOverlays().size() == n) break;
        }
    };
    for (const bool quickEdit : {false, true}) {
        SCOPED_TRACE(quickEdit ? "quick-edit mode" : "edit mode");
        auto hub = show<Deckedit>("selection.deckedit");
        ASSERT_TRUE(hub);
        if (quickEdit) {
            hub->getEditButton()->triggerPressEvent();
            advance(100);
        }
        advance(300);  // the list has come to rest: a touch on a moving list holds nothing
        auto tile = std::dynamic_pointer_cast<EditableTile>(hub->items[1]);
        ASSERT_TRUE(tile);
        // The centre of the tile's 166 by 259 area.
        const auto corner = tile->localToContent(0, 0);
        // The expected start is worked out from the tile's own corner plus half its size, 83 and
        // 129.5, and not taken from the point holdAt touched.
        const platform::Point centre{corner.x + 166 / 2.0, corner.y + 259 / 2.0};
        holdAt(tile);
        expectDetail(decks()->getDeckById(22), centre, 0);
        EXPECT_EQ(scene(), "game.selection.deckedit");  // the hold is no tap
        hideAll();
    }
    auto overview = show<Overview>("deckmanager.overview", {{"deckId", 21}});
    ASSERT_TRUE(overview && overview->hero && overview->hero->hero);
    holdAt(overview->hero->hero);
    // No exact point is given for the hero in the overview. The checks below only ask that the
    // start lies within the strip around it.
    expectDetail(decks()->getDeckById(21), std::nullopt, 0);
    // From within the strip.
    const auto strip = overview->hero->contentBounds();
    // Refers to the parameters of the overlay on top, so it must not be used after hideAll has
    // taken that overlay away.
    const auto& params = overlays()->shownOverlays().back().options.params;
    EXPECT_GE(params.value("startX", -1.0), strip.xMin);
    EXPECT_LE(params.value("startX", -1.0), strip.xMax);
    EXPECT_GE(params.value("startY", -1.0), strip.yMin);
    EXPECT_LE(params.value("startY", -1.0), strip.yMax);
    hideAll();
}

// The overview's PvP button names the shown deck to the deck choice it opens; the same button on
// other screens names none.
TEST_F(DeckManager, TheOverviewsPvpButtonNamesTheShownDeck) {
    reachFirstScreen();
    // The devserver's happy hour has been seen already, so a press goes straight to the deck choice.
    core::gameApplication()->getModel<game::model::Checkpoints>("checkpoints")
        ->setReached("events", game::view::element::button::navigation::Pvp::HAPPY_HOUR_CHECKPOINT);
    // Finds the button through the navigation in the scene's foreground layer. The result is null
    // when the scene has no such navigation, so callers assert it.
    auto pvpButton = [&](const std::shared_ptr<core::application::view::Scene>& shown) {
        auto navi = std::dynamic_pointer_cast<game::view::component::city::MainNavi>(
            shown->foregroundLayer.getViewElement("game.view.component.city.MainNavi"));
        return navi ? std::dynamic_pointer_cast<game::view::element::button::navigation::Pvp>(navi->buttons["pvp"]) : nullptr;
    };
    auto press = [&](const std::shared_ptr<game::view::element::button::navigation::Pvp>& button) {
        button->triggerPressEvent();
        advance(400);
        auto choice = current<game::view::scene::selection::Deck>();
        json params = choice ? choice->getParams() : json();
        // The tap on a deck starts the search.
        EXPECT_TRUE(params.is_object() && params.contains("onCardTap"));
        // The tap handler is checked for presence only and then removed, so the other parameters
        // can be compared as a whole and an extra one would be noticed.
        if (params.is_object()) params.erase("onCardTap");
        return params;
    };
    // Two decks are tried, so a button that names a fixed deck or the first one in the list would
    // fail for one of them.
    for (const std::int64_t id : {21, 22}) {
        SCOPED_TRACE(id);
        auto overview = show<Overview>("deckmanager.overview", {{"deckId", id}});
        ASSERT_TRUE(overview);
        auto button = pvpButton(overview);
        ASSERT_TRUE(button);
        EXPECT_EQ(press(button), (json{{"close", "city"}, {"deckId", id}}));
    }
    auto hub = show<Deckedit>("selection.deckedit");
    ASSERT_TRUE(hub);
    auto button = pvpButton(hub);
    ASSERT_TRUE(button);
    // The exact comparison also proves that there is no deckId at all, not even a null one.
    EXPECT_EQ(press(button), (json{{"close", "city"}}));
}

TEST_F(DeckManager, EveryScreenRendersHeadless) {
    try {
        // Starting with graphics throws on a machine without a GL context. The test is then
        // skipped, since the other tests cover the behaviour without drawing.
        reachFirstScreen(true);
    } catch (const std::exception& e) {
        GTEST_SKIP() << "no GL context: " << e.what();
    }
    const std::string dir = std::string(ORV_BINARY_DIR) + "/deck-scenes/";
    std::filesystem::create_directories(dir);
    auto shot = [&](const std::string& name) {
        // Gives the screen 1500 ms of engine time before the picture is written, so the steps
        // below need no waits of their own for it.
        advance(1500);
        writeScreenshot(dir + name + ".png");
    };
    auto hub = show<Deckedit>("selection.deckedit");
    ASSERT_TRUE(hub);
    shot("deckedit");
    hub->getEditButton()->triggerPressEvent();
    shot("deckedit-quick-edit");
    ASSERT_TRUE(show<game::view::scene::selection::Deck>("selection.deck", {{"close", "city"}}));
    shot("deck-choice");
    ASSERT_TRUE(show<Overview>("deckmanager.overview", {{"deckId", 21}}));
    shot("overview");
    // Opens the card selection and also creates the edit that the name input further down works
    // on.
    controller()->startEditDeck(decks()->getDeckById(22));
    advance(400);
    ASSERT_TRUE(current<CardSelection>());
    shot("card-selection");
    // Four Cyrillic letters take 8 bytes and the rest 10, so the name has 18 bytes and is shown
    // uncut while mixing two scripts.
    decks()->edit->name.set("Флот der Tiefe");
    show<NameInput>("deckmanager.nameInput", {{"title", game::model::translate("deckmanager", "renameDeck")}});
    shot("name-input");
}

}  // namespace
