// The collection screens against the devserver: the card upgrade list and overlay with real
// "Cards.upgrade" answers, the library and the hero selection; each screen is also rendered
// headless to build/collection-scenes/<name>.png for a look.
#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>
#include <fstream>

#include <gtest/gtest.h>

#include "GameWorld.h"
#include "core/application/view/Manager.h"
#include "game/Application.h"
#include "game/controller/Decks.h"
#include "game/model/Character.h"
#include "game/model/Inventory.h"
#include "game/view/component/cards/upgrade/CardDetail.h"
#include "game/view/element/card/Support.h"
#include "game/view/element/scrollListVertical/cardItem/Upgrade.h"
#include "game/view/overlay/card/Detail.h"
#include "game/view/overlay/card/Upgrade.h"
#include "game/view/overlay/character/Detail.h"
#include "game/view/scene/Library.h"
#include "game/view/scene/scrollListVertical/HeroSelection.h"
#include "game/view/scene/scrollListVertical/card/Upgrade.h"
#include "game/view/overlay/general/Callback.h"
#include "lobby/controller/Application.h"
#include "platform/scene/SceneManager.h"
#include "support/ClientRoad.h"

namespace {

using nlohmann::json;
using UpgradeOverlay = game::view::overlay::card::Upgrade;
using UpgradeList = game::view::scene::scrollListVertical::card::Upgrade;
using HeroSelection = game::view::scene::scrollListVertical::HeroSelection;

// Fixture of these tests, in which the devserver and the client run together in one test. SetUp
// starts the server alone; reachFirstScreen starts the client, and the helpers that use game(),
// inventory() or the engine work only after it. Tests then open a scene or overlay, act on it, and
// move the clock with advance for animations or with pump for what depends on a server answer.
class Collection : public testsupport::ClientRoad {
protected:
    Collection() : ClientRoad("collection") {}
    // The identifier written for the client and the lobby account must carry the same device name,
    // since that is what ties the client to player 8. The client is not started here, so that a
    // test can still change the devserver's world before the client loads it.
    void SetUp() override {
        ClientRoad::SetUp();
        writeIdentifier("device-c");
        startServer();
        server->lobby().addAccount("device-c", {{8, "Bea", "de", 696}});
    }
    // Starts the client and waits for the game's first screen (the city).
    void reachFirstScreen(bool graphics = false) {
        // Must be set before startClient, because the start is the step that throws when drawing
        // is asked for and there is no GL context.
        drawn = graphics;
        startClient();
        // game() is tested first because it may still be null early on. Being initialized is not
        // enough either: the client must also have left "game.main", or a later redirect would run
        // into the start-up's own scene change.
        ASSERT_TRUE(pump([&] { return game() && game()->initialized && scene() != "game.main"; })) << scene();
    }
    // Steps the clock by 10 ms at a time until the condition holds or realMs of real time are used
    // up, and returns whether it held. It is for waits whose length depends on the server; advance
    // moves a fixed stretch and checks nothing.
    bool pump(const std::function<bool()>& done, double realMs = 8000) { return pumpUntil(done, realMs, 10); }
    void advance(double ms) { engine->runtime().advance(ms); }
    // The cast is unchecked, so the running application must be the game's. A null pointer stays
    // null, which reachFirstScreen relies on while the client starts.
    std::shared_ptr<game::Application> game() const { return std::static_pointer_cast<game::Application>(core::gameApplication()); }
    std::shared_ptr<game::model::Inventory> inventory() const { return game()->getModel<game::model::Inventory>("inventory"); }
    template <class T>
    std::shared_ptr<T> shownScene(const std::string& name) {
        // The redirect takes no transition time, and the 300 ms let the scene build itself. The
        // result is null when the scene is absent or of another type than T, so callers assert on
        // it.
        game()->view->redirect(name, {.time = 0});
        advance(300);
        return std::dynamic_pointer_cast<T>(game()->view->getScene(name));
    }
    // Opens the overlay through the list's own tap handler, so that it gets the list's cards for
    // paging just as in play. It goes to the list scene anew on each call. It returns a value,
    // which rules out ASSERT_TRUE; a missing list is reported and gives null, as does an overlay
    // of another type.
    std::shared_ptr<UpgradeOverlay> openUpgrade(std::int64_t cardId) {
        auto list = shownScene<UpgradeList>(UpgradeList::SCENE_NAME);
        EXPECT_TRUE(list);
        if (!list) return nullptr;
        list->onTap(inventory()->cards->getCardById(cardId));
        advance(300);
        return std::dynamic_pointer_cast<UpgradeOverlay>(game()->view->getCurrentOverlay());
    }
    // The card's record in the devserver's state changes (and the client's card follows).
    void editCard(std::int64_t cardId, const json& fields) {
        // The server's side: the record with this cardId takes over the given fields and keeps the
        // others. A null in fields is stored as null and does not remove the key, which is how a
        // test takes away "nextLevel". An unknown id changes nothing here.
        server->gameWorld().edit([&](json& s) {
            for (auto& c : s["cards"]["cards"])
                if (c.value("cardId", json()) == json(cardId)) c.update(fields);
        });
        auto card = inventory()->cards->getCardById(cardId);
        // The client's side: the server does not announce an edit, so the same fields are merged
        // into a copy of the card's present data. The whole record goes back in, not just the
        // changed fields, so the rest keeps its values.
        json record = card->getCopyOfCurrentData();
        record.update(fields);
        card->updateValues(record);
    }
    std::size_t upgradeCalls() const { return server->callsOf("Cards.upgrade").size(); }
    // Fires the button's press event directly, without a touch. A failed assertion here leaves
    // only this helper, and the test that called it goes on.
    static void press(const std::shared_ptr<UpgradeOverlay>& overlay) {
        ASSERT_TRUE(overlay->upgradeStepButtonGroup && overlay->upgradeStepButtonGroup->button);
        overlay->upgradeStepButtonGroup->button->triggerPressEvent();
    }

    // The hero selection as a new deck opens it, over a devserver player who owns `heroes` heroes.
    void openWithHeroes(int heroes, bool graphics = false) {
        // Done before the client starts, so the heroes arrive with the data it loads. The ids run
        // from 1 without gaps, which lets shownPart and the tests find hero n at items[n - 1].
        server->gameWorld().edit([&](json& s) {
            auto& owned = s["heroes"]["heroes"];
            // A copy, not a reference: the next line empties the array it is taken from. It serves
            // as the pattern for each hero, with only the id changed.
            const json first = owned.at(0);
            owned = json::array();
            for (int id = 1; id <= heroes; ++id) {
                json h = first;
                h["heroId"] = id;
                owned.push_back(h);
            }
        });
        reachFirstScreen(graphics);
        // Proves that the client took over the edited heroes; without this a wrong count would
        // show up only as odd positions later.
        ASSERT_EQ(inventory()->heroes->list.getCount(), heroes);
        game()->getController<game::controller::Decks>("decks")->startCreateDeck();
        advance(800);
        selection = std::dynamic_pointer_cast<HeroSelection>(game()->view->getScene(HeroSelection::SCENE_NAME));
        ASSERT_TRUE(selection);
        ASSERT_EQ(selection->items.size(), std::size_t(heroes));
    }
    platform::Bounds listBox() const { return selection->scrollListVertical->contentBounds(); }
    // The part of the hero's item drawn inside the list.
    platform::Bounds shownPart(int heroId) const {
        // Cuts the item's box down to the list's box. An item wholly outside comes back with a
        // minimum above its maximum, so callers must check before they use the middle.
        auto b = selection->items.at(std::size_t(heroId - 1))->contentBounds();
        const auto l = listBox();
        b.xMin = std::max(b.xMin, l.xMin), b.xMax = std::min(b.xMax, l.xMax);
        b.yMin = std::max(b.yMin, l.yMin), b.yMax = std::min(b.yMax, l.yMax);
        return b;
    }
    // The player taps the hero where it is drawn inside the list; the list comes to rest.
    void tapHero(int heroId) {
        const auto b = shownPart(heroId);
        // At least 20 points must show. With a list from 100 to 400, an item from 350 to 530 shows
        // 350 to 400 and is tapped at 375; one that begins at 380 fails, as 400 is not below 400.
        ASSERT_LT(b.yMin + 20, b.yMax) << "hero " << heroId << " is not shown";
        tapAt((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
        advance(600);
    }
    // A finger drags the list by `dy` (up when negative), holds still, then lifts.
    void dragList(double x, double fromY, double dy) {
        // The way is split into 20 equal moves, 20 ms apart: a dy of 300 gives 15 points a move.
        // The last move ends exactly at fromY + dy, where the finger also lifts, so the lift adds
        // no movement of its own.
        auto& input = engine->display().input();
        input.injectTouch("began", x, fromY);
        advance(20);
        const int steps = 20;
        for (int i = 1; i <= steps; ++i) {
            input.injectTouch("moved", x, fromY + dy * i / steps);
            advance(20);
        }
        advance(200);  // still: no speed left for gliding
        input.injectTouch("ended", x, fromY + dy);
        advance(800);
    }
    // Checks that this hero is the selected one and that its glow lies inside the list on all four
    // sides. The glow is measured rather than the item, as the glow is what must not be cut.
    void expectGlowWhole(int heroId) {
        SCOPED_TRACE(heroId);
        ASSERT_TRUE(selection->selectedHeroItem);
        EXPECT_EQ(selection->selectedHeroItem->hero()->id, heroId);
        ASSERT_TRUE(selection->selectedHeroItem->glow);
        const auto glow = selection->selectedHeroItem->glow->contentBounds(), list = listBox();
        const double rounding = 0.01;
        EXPECT_GE(glow.xMin, list.xMin - rounding);
        EXPECT_LE(glow.xMax, list.xMax + rounding);
        EXPECT_GE(glow.yMin, list.yMin - rounding);
        EXPECT_LE(glow.yMax, list.yMax + rounding);
    }
    // Filled by openWithHeroes and needed by listBox, shownPart, tapHero and expectGlowWhole.
    // Tests that open the scene another way keep it in a local variable of the same name.
    std::shared_ptr<HeroSelection> selection;
};

// Follows one purchase from the press to the request, the changed models and the level-up
// sequence. The price is 6 water and 1 is left, so the player starts with 7, which cannot pay the
// 8 of the following level.
TEST_F(Collection, BuyingAStepSendsTheCardAndPriceAndTheLevelUpRunsItsSequence) {
    reachFirstScreen();
    auto card = inventory()->cards->getCardById(2);  // water, level 3, one step a level, 6 water
    ASSERT_TRUE(card);
    auto overlay = openUpgrade(2);
    ASSERT_TRUE(overlay);
    advance(400);
    ASSERT_TRUE(overlay->upgradeButtonGroup);
    EXPECT_DOUBLE_EQ(overlay->upgradeButtonGroup->alpha, 1);
    press(overlay);
    // The level changes only with the server's answer, so this wait also makes sure that the call
    // is recorded before it is counted and compared.
    ASSERT_TRUE(pump([&] { return card->base.level.get() == std::optional<double>(4); }));
    const auto calls = server->callsOf("Cards.upgrade");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].request["params"], (json{{"cardId", 2}, {"resourceAmount", 6}}));
    EXPECT_DOUBLE_EQ(inventory()->resources->water.get(), 1);
    // No button while it plays; after the fusion the black cover takes the screen.
    EXPECT_FALSE(overlay->upgradeButtonGroup);
    // Held because the overlay puts a new detail in its place when the sequence ends; the old one
    // is needed to look at the cover and to tell the two apart.
    auto playing = overlay->cardDetail;
    ASSERT_TRUE(playing);
    // A moment inside the sequence, with the cover up and the old card hanging directly in the
    // overlay's view. The next 4000 ms carry the sequence past its end.
    advance(1700);
    ASSERT_TRUE(playing->blackout);
    EXPECT_TRUE(playing->beforeUpgrade->parent() == overlay->getView());
    advance(4000);
    EXPECT_FALSE(playing->blackout);
    ASSERT_TRUE(overlay->cardDetail);
    EXPECT_NE(overlay->cardDetail, playing);
    EXPECT_EQ(overlay->cardDetail->model->base.level.get(), std::optional<double>(4));
    // Level 4 can go on to 5: the price comes back (8 water, 1 in the purse: red and inactive).
    ASSERT_TRUE(overlay->upgradeStepButtonGroup);
    EXPECT_FALSE(overlay->upgradeStepButtonGroup->canPay());
    EXPECT_FALSE(overlay->upgradeStepButtonGroup->button->isActive());
}

// The arrow counts finished steps, one less than the card's step: step 2 of 5 reads "1/5", and
// after the purchase step 3 reads "2/5" while the level stays 2. The second half has the server
// refuse the same call.
TEST_F(Collection, AStepWithinTheLevelRebuildsTheRowWithTheNextCountAndARefusalBringsTheButtonBack) {
    reachFirstScreen();
    editCard(1, {{"step", 2}, {"stepMax", 5}});
    auto overlay = openUpgrade(1);
    ASSERT_TRUE(overlay);
    advance(400);
    ASSERT_TRUE(overlay->cardDetail->arrow->text);
    EXPECT_EQ(overlay->cardDetail->arrow->text->text, "1/5");
    press(overlay);
    // The new step alone is not enough to wait for: the button group is gone while the row is
    // rebuilt, and the second press needs it back.
    ASSERT_TRUE(pump([&] { return overlay->cardDetail && overlay->cardDetail->model->step.get() == std::optional<double>(3) &&
                                  overlay->upgradeButtonGroup; }));
    EXPECT_EQ(overlay->cardDetail->arrow->text->text, "2/5");
    EXPECT_EQ(overlay->cardDetail->model->base.level.get(), std::optional<double>(2));

    server->refuseMethod("Cards.upgrade", {"not_enough_resources"});
    advance(500);
    press(overlay);
    // The second call shows that the press reached the server; the button group shows that the
    // client has dealt with the refusal. The 400 ms after it let the button fade in fully.
    ASSERT_TRUE(pump([&] { return upgradeCalls() == 2 && overlay->upgradeButtonGroup; }));
    advance(400);
    EXPECT_DOUBLE_EQ(overlay->upgradeButtonGroup->alpha, 1);
    // The refused purchase must leave the step where the first one put it, at 3.
    EXPECT_EQ(inventory()->cards->getCardById(1)->step.get(), std::optional<double>(3));
}

// Closes the overlay while its purchase is under way and lets the answer arrive afterwards. The
// card must take over the new level, and nothing may be built in the closed overlay or raise an
// error.
TEST_F(Collection, AnAnswerAfterTheOverlayClosedUpdatesTheCardOnly) {
    reachFirstScreen();
    // The devserver holds its "Cards.upgrade" answers back until the overlay is gone.
    std::atomic<bool> release{false};
    // Builds the card record of the answer: level 9 with a next level of 10. The test recognises
    // the arrival of the answer by that 9.
    auto upgraded = [](std::int64_t id) {
        json record = {{"cardId", id}, {"element", "water"}, {"level", 9}, {"step", 1}, {"stepMax", 1}, {"xp", 0}, {"xpMax", 10},
                       {"upgradeCosts", 1}};
        record["nextLevel"] = record;
        record["nextLevel"]["level"] = 10;
        return record;
    };
    server->addMethod("Cards.upgrade", [&](const devserver::RpcCall& call) {
        // Waits at most 500 times 10 ms, about 5 seconds, so a test that fails before the release
        // does not hold the server up for good. The flag is atomic because the client's side sets
        // it while this handler sleeps.
        for (int i = 0; i < 500 && !release; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const auto id = call.request["params"].value("cardId", std::int64_t{0});
        return devserver::RpcReply::success({{"cards", json::array({upgraded(id)})}, {"resources", {{"water", 1}}}});
    });
    int errors = 0;
    // Counts errors raised inside the client's runtime, such as from a callback that touches the
    // destroyed overlay; they would not fail the test by themselves.
    engine->runtime().addErrorObserver([&] { ++errors; });
    for (const bool keepHandle : {true, false}) {
        SCOPED_TRACE(keepHandle ? "the overlay object still held" : "the overlay object gone");
        release = false;
        // Each round needs its own card: card 2 is at level 9 after the first, so waiting for that
        // level again would succeed before any answer came.
        auto card = inventory()->cards->getCardById(keepHandle ? 2 : 5);
        auto overlay = openUpgrade(card->id);
        ASSERT_TRUE(overlay);
        advance(400);
        press(overlay);
        // Taken afresh in each round, since the calls of the earlier round stay in the server's
        // record.
        const std::size_t before = upgradeCalls();
        advance(150);
        // The request must be at the server before the overlay is hidden, otherwise the test would
        // not cover an answer that comes late.
        ASSERT_TRUE(pump([&] { return upgradeCalls() == before + 1; }));
        game()->view->hideOverlay({.time = 0});
        advance(50);
        EXPECT_TRUE(overlay->isDestroyed());
        // A weak pointer does not keep the overlay alive, so the second round can tell whether the
        // pending request does.
        std::weak_ptr<UpgradeOverlay> weak = overlay;
        if (!keepHandle) overlay.reset();
        release = true;
        ASSERT_TRUE(pump([&] { return card->base.level.get() == std::optional<double>(9); }));
        // Longer than the level-up sequence, which the purchase test sees finished after 5700 ms,
        // so a sequence wrongly started on the closed overlay would have shown itself by now.
        advance(6000);
        if (keepHandle) {
            EXPECT_FALSE(overlay->cardDetail);
            EXPECT_FALSE(overlay->upgradeButtonGroup);
            EXPECT_EQ(overlay->getView()->numChildren(), 0);
        } else {
            EXPECT_TRUE(weak.expired());
        }
        EXPECT_EQ(errors, 0);
    }
}

// Paging wraps at both ends: back from the first card leads to the last, and forward from there to
// the first again, then to the second.
TEST_F(Collection, TheArrowsPageRoundTheListTheCardCameFrom) {
    reachFirstScreen();
    auto list = shownScene<UpgradeList>(UpgradeList::SCENE_NAME);
    ASSERT_TRUE(list);
    const auto models = list->cardModels;
    // The test uses the cards at 0, 1 and 2 and the last one, so fewer than three would make it
    // read past the end.
    ASSERT_GT(models.size(), 2u);
    list->onTap(models.front());
    advance(400);
    auto overlay = std::dynamic_pointer_cast<UpgradeOverlay>(game()->view->getCurrentOverlay());
    ASSERT_TRUE(overlay);
    overlay->prevCardButton->triggerPressEvent();
    // The current card changes within the press itself, while the detail that shows it is checked
    // only after the clock has moved on. The waits between presses let each page change finish.
    EXPECT_EQ(overlay->currentCard, models.back());
    advance(500);
    overlay->nextCardButton->triggerPressEvent();
    EXPECT_EQ(overlay->currentCard, models.front());
    advance(500);
    overlay->nextCardButton->triggerPressEvent();
    EXPECT_EQ(overlay->currentCard, models[1]);
    advance(300);
    ASSERT_TRUE(overlay->cardDetail);
    EXPECT_EQ(overlay->cardDetail->model, models[1]);
    game()->view->hideOverlay({.time = 0});
    advance(300);

    // A list of one card shows that card again from both sides.
    game()->view->showOverlay("card.Upgrade", {.params = {{"cardModel", game::view::element::card::modelRef(models[2])},
                                                          {"cardModelList", json::array({game::view::element::card::modelRef(models[2])})}}});
    advance(400);
    overlay = std::dynamic_pointer_cast<UpgradeOverlay>(game()->view->getCurrentOverlay());
    ASSERT_TRUE(overlay);
    // The addresses of the members are taken, not copies of the pointers, so each press goes to
    // the button the overlay holds at that moment.
    for (auto* button : {&overlay->prevCardButton, &overlay->nextCardButton}) {
        (*button)->triggerPressEvent();
        EXPECT_EQ(overlay->currentCard, models[2]);
        advance(500);
        ASSERT_TRUE(overlay->cardDetail);
        EXPECT_EQ(overlay->cardDetail->model, models[2]);
    }
}

TEST_F(Collection, TheLockReasonDecidesButtonMessageAndInfoButton) {
    reachFirstScreen();
    auto character = game()->getModel<game::model::Character>("character");
    struct Case {
        const char* what;
        json cardFields;
        double maxCardLevel;
        std::optional<std::string> reason;
        bool message, info, nextCard;
    };
    // Card 2 is at level 3: a limit of 5 leaves room, and a limit of 3 locks it for the player.
    // The card's own maximum comes last because its nulls stay in the card, while the empty edits
    // of the first two change nothing.
    const std::vector<Case> cases = {
        {"upgradeable", json::object(), 5, std::nullopt, false, true, true},
        {"level equals the player's limit", json::object(), 3, "maxLevelPlayer", true, false, true},
        {"card at its own maximum", {{"xpMax", nullptr}, {"upgradeCosts", nullptr}, {"nextLevel", nullptr}}, 5, "maxLevelCard", false,
         false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        editCard(2, c.cardFields);
        server->gameWorld().edit([&](json& s) {
            s["character"]["maxCardLevel"] = c.maxCardLevel;
            s["character"]["nextCardLevel"] = 7;
        });
        // The edit reached only the devserver, so its character record is handed to the client's
        // model by hand. The pointer fetched before the loop must see the new limit, which the
        // next line checks.
        game()->getModel<game::model::Character>("character")->init(server->gameWorld().snapshotOf("")["character"]);
        ASSERT_DOUBLE_EQ(character->getMaxCardLevel(), c.maxCardLevel);
        auto overlay = openUpgrade(2);
        ASSERT_TRUE(overlay);
        advance(400);
        EXPECT_EQ(overlay->getAllUpgradesLockedReason(), c.reason);
        EXPECT_EQ(overlay->lockedMessage != nullptr, c.message);
        if (c.message) {
            EXPECT_EQ(overlay->lockedMessage->text, "Card level 7 unlocks the next upgrade.");
        }
        EXPECT_EQ(overlay->infoButton != nullptr, c.info);
        EXPECT_EQ(overlay->cardDetail->afterUpgrade != nullptr, c.nextCard);
        EXPECT_EQ(overlay->cardDetail->xpBar != nullptr, c.nextCard);
        ASSERT_TRUE(overlay->upgradeButtonGroup);
        // A locked card keeps its button group, only invisible: the test expects it to exist in
        // all three cases and tells them apart by alpha.
        EXPECT_DOUBLE_EQ(overlay->upgradeButtonGroup->alpha, c.reason ? 0 : 1);
        game()->view->hideOverlay({.time = 0});
        advance(300);
    }
}

TEST_F(Collection, ClosingAfterAPurchaseRebuildsTheListAndScrollsToTheUpgradedCard) {
    reachFirstScreen();
    auto list = shownScene<UpgradeList>(UpgradeList::SCENE_NAME);
    ASSERT_TRUE(list);
    // The rows are compared as objects later on: the same rows mean that the list was kept, others
    // that it was rebuilt.
    const auto firstItems = list->scrollListVertical->getRows();
    // Closing without buying keeps the list.
    list->onTap(inventory()->cards->getCardById(33));
    advance(400);
    game()->view->hideOverlay({.time = 0});
    advance(600);
    EXPECT_EQ(list->scrollListVertical->getRows(), firstItems);

    // Card 33 (level 2) bought up to level 3 moves up among the level 3 cards.
    list->onTap(inventory()->cards->getCardById(33));
    advance(400);
    auto overlay = std::dynamic_pointer_cast<UpgradeOverlay>(game()->view->getCurrentOverlay());
    ASSERT_TRUE(overlay);
    press(overlay);
    // The list must know of the changed card before the overlay closes, as closing is what makes
    // it rebuild and scroll. Once it has done so the mark is empty again.
    ASSERT_TRUE(pump([&] { return list->latestChangedCardModel != nullptr; }));
    game()->view->hideOverlay({.time = 0});
    advance(1000);
    EXPECT_FALSE(list->latestChangedCardModel);
    EXPECT_NE(list->scrollListVertical->getRows(), firstItems);
    const auto& models = list->cardModels;
    auto at = std::find_if(models.begin(), models.end(), [](const auto& c) { return c->id == 33; });
    ASSERT_NE(at, models.end());
    // Counted from 1. With five cards to a row, (place + 4) / 5 rounds up to the card's row: place
    // 7 gives 11 / 5 = 2. The title row and one card row then lie above it, about two row heights
    // of scrolling.
    const int place = static_cast<int>(at - models.begin()) + 1;
    EXPECT_GT(place, 5);  // not on the first row: the list had to move
    // The content moves up as the list scrolls down, so a scrolled list has a negative position.
    const auto y = list->scrollListVertical->getContentPosition().y;
    EXPECT_LT(y, 0);
    // The row of the card stands at the top.
    const auto rows = list->scrollListVertical->getRows();
    const double rowHeight = rows.size() > 1 ? rows[1]->y - rows[0]->y : 0;
    ASSERT_GT(rowHeight, 0);
    EXPECT_NEAR(-y, ((place + 4) / 5) * rowHeight, rowHeight);  // the title row comes first
}

TEST_F(Collection, TheLibraryAndTheHeroSelectionLockScrollingUpToTheirHeroCount) {
    reachFirstScreen();
    struct Case {
        int heroes;
        bool libraryLocked, selectionLocked;
    };
    // The hero selection's list shows one row whole: only a single row keeps it locked.
    for (const auto& c : std::vector<Case>{{4, true, true}, {5, true, false}, {6, false, false}, {10, false, false}, {11, false, false}}) {
        SCOPED_TRACE(c.heroes);
        json heroes = json::array();
        for (int id = 1; id <= c.heroes; ++id) heroes.push_back({{"heroId", id}, {"level", 1}, {"spells", json::array()}});
        // Replaces the heroes in the client's model only; the devserver keeps its own, which does
        // not matter as both scenes read the model.
        inventory()->heroes->init({{"heroes", heroes}});
        auto library = shownScene<game::view::scene::Library>("library");
        ASSERT_TRUE(library);
        EXPECT_EQ(library->items.size(), std::size_t(c.heroes));
        EXPECT_EQ(library->scrollListVertical->isLocked(), c.libraryLocked);
        auto selection = shownScene<game::view::scene::scrollListVertical::HeroSelection>("scrollListVertical.heroSelection");
        ASSERT_TRUE(selection);
        EXPECT_EQ(selection->scrollListVertical->isLocked(), c.selectionLocked);
        // Without an edited deck the first hero is preselected and continue is on.
        ASSERT_TRUE(selection->selectedHeroItem);
        EXPECT_EQ(selection->selectedHeroItem->hero()->id, 1);
        EXPECT_TRUE(selection->continueButton->isActive());
        // Leaves the hero selection, so that the next round opens both scenes again with its own
        // number of heroes.
        game()->view->redirect("city", {.time = 0});
        advance(300);
    }
}

TEST_F(Collection, TheHeroSelectionPreselectsTheDecksHeroAndMovesTheHighlightWithTheDetails) {
    reachFirstScreen();
    auto decks = inventory()->decks;
    // Editing works on a clone, so the stored deck stays as it is. With a deck set here the scene
    // preselects that deck's hero instead of the first one.
    decks->edit = decks->cloneDeck(*decks->getDeckById(22));  // led by hero 2
    std::shared_ptr<game::model::Hero> chosen;
    game::view::scene::scrollListVertical::HeroSelection::OnChoose onChoose = [&](std::shared_ptr<game::model::Hero> h) { chosen = h; };
    game()->view->redirect("scrollListVertical.heroSelection",
                           {.params = {{"onChoose", game::view::overlay::general::typedCallbackParam(onChoose)}}, .time = 0});
    advance(300);
    auto selection = std::dynamic_pointer_cast<game::view::scene::scrollListVertical::HeroSelection>(
        game()->view->getScene("scrollListVertical.heroSelection"));
    ASSERT_TRUE(selection);
    ASSERT_TRUE(selection->selectedHeroItem);
    EXPECT_EQ(selection->selectedHeroItem->hero()->id, 2);
    EXPECT_EQ(selection->initialHeroItem, selection->selectedHeroItem);
    auto second = selection->selectedHeroItem;
    auto firstPanel = selection->selectedHeroDetails;

    // The same hero again: still selected, a new panel fading in while the old one fades out.
    selection->selectHero(second->hero());
    EXPECT_TRUE(second->isSelected());
    ASSERT_NE(selection->selectedHeroDetails, firstPanel);
    // Looks into the middle of the cross-fade, when the new panel is already visible and the old
    // one no longer fully so. After 300 ms more the old panel must be gone from the screen, not
    // merely invisible.
    advance(150);
    EXPECT_GT(selection->selectedHeroDetails->alpha, 0);
    EXPECT_LT(firstPanel->alpha, 1);
    advance(300);
    EXPECT_TRUE(firstPanel->isRemoved());

    // Another hero takes the highlight.
    auto third = inventory()->heroes->getHeroById(3);
    selection->selectHero(third);
    EXPECT_FALSE(second->isSelected());
    EXPECT_EQ(selection->selectedHeroItem->hero(), third);
    advance(400);
    selection->continueButton->triggerPressEvent();
    // Continue hands the selected hero to the callback given with the redirect, here the third and
    // not the preselected second. It happens within the press, so no waiting is needed.
    EXPECT_EQ(chosen, third);
    decks->edit = nullptr;
}

// Twelve heroes make three rows of four. The taps cover a row cut at the bottom, both ends of the
// last row and a row cut at the top, so the glow is tested against each edge of the list.
TEST_F(Collection, TheHeroSelectionShowsTheGlowOfAHeroTappedInAnyRowWhole) {
    openWithHeroes(12);
    const auto list = listBox();
    // The details stand below the list, their lower edge 120 points above the bottom.
    ASSERT_TRUE(selection->selectedHeroDetails);
    const auto details = selection->selectedHeroDetails->contentBounds();
    EXPECT_GE(details.yMin, list.yMax);
    EXPECT_NEAR(details.yMax, 768 - 120, 0.5);
    // The preselected first hero, in the first row's left column.
    expectGlowWhole(1);
    // The second row is cut by the list's end: the tap scrolls its glow into view.
    EXPECT_GT(selection->items[7]->contentBounds().yMax, list.yMax);
    tapHero(8);
    expectGlowWhole(8);
    // The last row, reached by dragging the list up.
    for (int i = 0; i < 2; ++i) dragList(list.xMin + 300, list.yMax - 20, 20 + list.yMin - list.yMax);
    // The lowest content position is the end of the list, so this proves that the two drags really
    // reached the last row.
    EXPECT_NEAR(selection->scrollListVertical->getContentPosition().y, selection->scrollListVertical->minContentY(), 0.5);
    tapHero(9);
    expectGlowWhole(9);
    tapHero(12);
    expectGlowWhole(12);
    // Back to the first row, half shown at the top after a short drag down.
    dragList(list.xMin + 300, list.yMin + 20, 300);
    // Makes sure that the first row is cut at the top; otherwise the tap would prove nothing about
    // scrolling back down to the glow.
    ASSERT_LT(selection->items[3]->contentBounds().yMin, list.yMin);
    tapHero(4);
    expectGlowWhole(4);
}

TEST_F(Collection, TheHeroSelectionScrollsRowsBelowItsEndIntoViewByTouch) {
    openWithHeroes(8);
    const auto list = listBox();
    // The starting point of the test: hero 8, in the second row, reaches below the list, so the
    // drag has something to bring into view.
    EXPECT_GT(selection->items[7]->contentBounds().yMax, list.yMax);
    dragList(list.xMin + 300, list.yMax - 20, 20 + list.yMin - list.yMax);
    // The last row lies wholly in the list now.
    const auto last = selection->items[7]->contentBounds();
    EXPECT_GE(last.yMin, list.yMin);
    EXPECT_LE(last.yMax, list.yMax);
    tapHero(8);
    expectGlowWhole(8);
}

// Every collection screen drawn headless, written for a look.
TEST_F(Collection, EveryScreenRendersHeadless) {
    // Drawing needs a GL context. On a machine without one the start throws, and the test is
    // skipped instead of failing.
    try {
        reachFirstScreen(true);
    } catch (const std::exception& e) {
        GTEST_SKIP() << "no GL context: " << e.what();
    }
    const std::string dir = std::string(ORV_BINARY_DIR) + "/collection-scenes/";
    std::filesystem::create_directories(dir);
    auto shot = [&](const std::string& name) {
        // Lets transitions and fades end first, so that the picture shows the screen at rest.
        advance(800);
        writeScreenshot(dir + name + ".png");
    };
    // Gives the card several steps within its level, so that the pictures also show the step
    // count.
    editCard(2, {{"step", 2}, {"stepMax", 5}});
    ASSERT_TRUE(shownScene<UpgradeList>(UpgradeList::SCENE_NAME));
    shot("upgrade-list");
    auto overlay = openUpgrade(2);
    ASSERT_TRUE(overlay);
    shot("upgrade-overlay");
    game()->view->hideOverlay({.time = 0});
    advance(300);
    ASSERT_TRUE(game::view::element::card::showGameOverlay(
        "card.Detail", {{"model", game::view::element::card::modelRef(inventory()->cards->getCardById(7))}, {"startX", 200}, {"startY", 200}},
        false, 0));
    shot("card-detail");
    game()->view->hideOverlay({.time = 0});
    ASSERT_TRUE(shownScene<game::view::scene::Library>("library"));
    shot("library");
    ASSERT_TRUE(game::view::element::card::showGameOverlay(
        "character.Detail", {{"model", game::view::element::card::modelRef(inventory()->heroes->getHeroById(1))}, {"startX", 300}, {"startY", 300}},
        true, 0));
    advance(1500);
    shot("hero-detail");
    game()->view->hideOverlay({.time = 0});
    // As a new deck reaches it: without the navigation bar.
    game()->getController<game::controller::Decks>("decks")->startCreateDeck();
    advance(300);
    ASSERT_TRUE(std::dynamic_pointer_cast<game::view::scene::scrollListVertical::HeroSelection>(
        game()->view->getScene("scrollListVertical.heroSelection")));
    shot("hero-selection");
}

}  // namespace
