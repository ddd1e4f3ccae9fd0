// The shop screens against the devserver: the paged category, booster and treasure screens, the
// booster tiles' locks and buttons, a bought booster opened and its three cards revealed, and each
// screen drawn headless to build/shop-scenes/<name>.png for a look.
#include <filesystem>

#include <SDL_image.h>
#include <gtest/gtest.h>

#include "GameWorld.h"
#include "core/application/view/Manager.h"
#include "game/Application.h"
#include "game/controller/Resources.h"
#include "game/controller/Tutorial.h"
#include "game/controller/tutorial/Steps.h"
#include "game/model/Inventory.h"
#include "game/model/Shop.h"
#include "game/view/component/shop/Booster.h"
#include "game/view/component/shop/PremiumPackage.h"
#include "game/view/element/button/Text.h"
#include "game/view/component/shop/booster/Pack.h"
#include "game/view/component/tutorial/TutorialOverlay.h"
#include "game/view/element/button/Resource.h"
#include "game/view/element/card/component/XpBar.h"
#include "game/view/overlay/booster/RevealCard.h"
#include "game/view/overlay/general/Error.h"
#include "game/view/overlay/player/PlayerLevelUpOverlay.h"
#include "game/view/overlay/player/rewards/AbstractReward.h"
#include "core/widget/Text.h"
#include "platform/display/Image.h"
#include "game/view/scene/selection/Shop.h"
#include "game/view/scene/selection/shop/Booster.h"
#include "game/view/scene/selection/shop/Treasures.h"
#include "game/view/scene/shop/booster/Opening.h"
#include "support/ClientRoad.h"

namespace {

using nlohmann::json;
using game::view::overlay::booster::RevealCard;
using Opening = game::view::scene::shop::booster::Opening;
using Tile = game::view::component::shop::Booster;

// A step that only records the triggers handed to it.
class TriggerRecorder : public game::view::component::tutorial::TutorialOverlay {
public:
    explicit TriggerRecorder(game::controller::tutorial::TutorialPtr c) : TutorialOverlay(std::move(c)) {}
    // Keeps the trigger's name alone, in order of arrival, so a test can compare the whole list at
    // once. The parameters are left unnamed because no test looks at them.
    void customTrigger(const std::string& trigger, const json&) override { seen().push_back(trigger); }
    // One list for all instances, reached through a function-local static. A test can read it
    // without holding the step, but it outlives the test, so SetUp empties it.
    static std::vector<std::string>& seen() {
        static std::vector<std::string> list;
        return list;
    }

protected:
    // Draws nothing, so the step adds no children of its own over the screen under test.
    void build() override {}
};
// The purchase test starts this step by passing the same "shopRecorder" to startTutorial; the two
// strings must match.
ORV_REGISTER_TUTORIAL_STEP("shopRecorder", 1, TriggerRecorder);

// Fixture shared by the shop tests. SetUp starts the server with one account, but the client
// starts only when a test calls reachFirstScreen, so everything else that goes through game() has
// to come after that call.
class ShopRoad : public testsupport::ClientRoad {
protected:
    ShopRoad() : ClientRoad("shop") {}
    void SetUp() override {
        ClientRoad::SetUp();
        // The identifier and the account added below must name the same device, "device-s".
        writeIdentifier("device-s");
        startServer();
        server->lobby().addAccount("device-s", {{8, "Sam", "de", 696}});
        TriggerRecorder::seen().clear();
    }
    // Waits until the game is initialized and has left "game.main". game() is tested first because
    // there may be no application yet. A failed ASSERT returns from this helper only, not from the
    // calling test.
    void reachFirstScreen(bool graphics = false) {
        drawn = graphics;
        startClient();
        ASSERT_TRUE(pump([&] { return game() && game()->initialized && scene() != "game.main"; })) << scene();
    }
    // The shown scene's short name.
    std::string shown() const {
        // With a start position of 0, rfind is a plain prefix test: "game.selection.shop" becomes
        // "selection.shop", and a name without the prefix is returned whole. No current scene
        // gives an empty string.
        const std::string name = game()->view->getCurrentSceneName().value_or("");
        return name.rfind("game.", 0) == 0 ? name.substr(5) : name;
    }
    // For results that depend on the server or on a chain of steps: it ends when the condition
    // holds and returns false if it never does. advance() below is for steps whose duration the
    // test knows.
    bool pump(const std::function<bool()>& done, double realMs = 8000) { return pumpUntil(done, realMs, 10); }
    void advance(double ms) { engine->runtime().advance(ms); }
    // An unchecked cast, valid as long as the running application is a game::Application. A null
    // pointer stays null, which reachFirstScreen relies on.
    std::shared_ptr<game::Application> game() const { return std::static_pointer_cast<game::Application>(core::gameApplication()); }
    std::shared_ptr<game::model::Shop> shop() const { return game()->getModel<game::model::Shop>("shop"); }
    std::shared_ptr<game::model::inventory::Resources> purse() const {
        return game()->getModel<game::model::Inventory>("inventory")->resources;
    }
    // Goes to the scene with no transition time, lets 300 ms pass, then casts what the view holds
    // under that name. The result is null if the scene is missing or of another class, so callers
    // assert it before use.
    template <class T>
    std::shared_ptr<T> shownScene(const std::string& name, json params = json::object()) {
        game()->view->redirect(name, {.params = std::move(params), .time = 0});
        advance(300);
        return std::dynamic_pointer_cast<T>(game()->view->getScene(name));
    }
    // The tiles of the shown page, in order.
    template <class T>
    static std::vector<std::shared_ptr<T>> pageTiles(const game::view::scene::selection::Abstract& s) {
        // Children of other types are skipped, so an index counts tiles only. A missing list or
        // page gives an empty vector, which is why callers check the size before indexing.
        std::vector<std::shared_ptr<T>> out;
        if (!s.pagedList || !s.pagedList->currentPageItems) return out;
        for (const auto& child : s.pagedList->currentPageItems->children())
            if (auto t = std::dynamic_pointer_cast<T>(child)) out.push_back(t);
        return out;
    }
    // Null when no overlay is up or when the current one is of another kind, so a test must assert
    // it after each tap.
    std::shared_ptr<RevealCard> reveal() const { return std::dynamic_pointer_cast<RevealCard>(game()->view->getCurrentOverlay()); }
    // Builds the booster from a JSON record. Without a training level the key is left out
    // altogether, which stands for a booster with no level requirement.
    std::shared_ptr<game::model::shop::Booster> offer(double id, double costs, std::optional<double> trainingLevel) {
        json record = {{"boosterId", id}, {"costs", {{"gold", costs}}}, {"cardLevelMin", 1}, {"cardLevelMax", 2}};
        if (trainingLevel) record["trainingLevel"] = *trainingLevel;
        return std::make_shared<game::model::shop::Booster>(record);
    }
    // Lands the pack's cards on their slots.
    std::shared_ptr<Opening> openedScene() {
        // EXPECT and not ASSERT, since ASSERT's bare return does not compile in a function that
        // returns a value. Callers assert the returned scene instead.
        EXPECT_TRUE(pump([&] { return shown() == Opening::SCENE_NAME; }));
        advance(2000);
        return std::dynamic_pointer_cast<Opening>(game()->view->getScene(Opening::SCENE_NAME));
    }
    // n is the slot number from 1 to 3, while cards is indexed from 0, so slot 3 is cards[2]. The
    // reveal is called directly with the card's position, so the touch handler a real tap would
    // need is only checked for.
    static void tapSlot(const std::shared_ptr<Opening>& s, int n) {
        ASSERT_TRUE(s->cards[n - 1]);
        ASSERT_TRUE(s->cards[n - 1]->touchHandler);
        s->reveal(n, s->cards[n - 1]->x, s->cards[n - 1]->y, 0.5);
    }
};

// Each screen is tried at its page limit and one above: four boosters fit on a page and five need
// two, five treasures fit and six need two.
TEST_F(ShopRoad, PagesShowArrowsOnlyBeyondOnePage) {
    reachFirstScreen();
    struct Case {
        const char* scene;
        int items;
        int pages;
    };
    const Case cases[] = {{"selection.shop.booster", 4, 1}, {"selection.shop.booster", 5, 2},
                          {"selection.shop.treasures", 5, 1}, {"selection.shop.treasures", 6, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " with " + std::to_string(c.items));
        // Both lists are refilled in each case, whichever screen the case shows, so nothing is
        // left over from the case before.
        shop()->booster.clear();
        shop()->premium.clear();
        for (int i = 1; i <= c.items; ++i) {
            shop()->booster.push_back(offer(i, 100, std::nullopt));
            shop()->premium.push_back(std::make_shared<game::model::shop::Premium>(
                json{{"id", i}, {"price", "1,99"}, {"amount", 10 * i}, {"premiumId", "p" + std::to_string(i)}}));
        }
        // Neighbouring cases name the same scene, so the test leaves for the city in between; the
        // screen is then entered anew with the changed lists.
        game()->view->redirect("city", {.time = 0});
        advance(300);
        auto s = shownScene<game::view::scene::selection::Abstract>(c.scene);
        ASSERT_TRUE(s);
        advance(100);
        EXPECT_EQ(s->getPagesModel()->getPageCount(), c.pages);
        // The arrows and the page control appear together: with two pages even the "previous"
        // arrow is visible on the first page.
        const double shown = c.pages > 1 ? 1 : 0;
        EXPECT_EQ(s->getPageButtonNext()->alpha, shown);
        EXPECT_EQ(s->getPageButtonPrevious()->alpha, shown);
        EXPECT_EQ(s->getPageControl()->alpha, shown);
    }
    // The category screen: its two categories on one page, each leading to its screen.
    auto categories = shownScene<game::view::scene::selection::Shop>("selection.shop");
    ASSERT_TRUE(categories);
    EXPECT_EQ(categories->getPagesModel()->getPageCount(), 1);
    EXPECT_EQ(categories->getPageButtonNext()->alpha, 0);
}

// A lock turns off both buttons whatever the purse holds; an unlocked tile has each button decided
// by its own currency.
TEST_F(ShopRoad, ABoosterAboveThePalaceLevelIsLockedAndGoldFollowsThePurse) {
    reachFirstScreen();  // palace level 3, 2500 gold, 40 premium
    // Against palace level 3, the first booster needs exactly 3 and is open, the second needs 4
    // and is locked, the third has no requirement. The third costs 3000 gold and 50 premium, more
    // than the purse's 2500 and 40, so it is unlocked but cannot be bought.
    shop()->booster = {offer(1, 300, 3), offer(2, 300, 4), offer(3, 3000, std::nullopt)};
    // offer() fills in gold costs only, so the premium price is added to each model before the
    // tiles are built from it.
    shop()->booster[0]->setPremiumCosts({{"premium", 10}});
    shop()->booster[1]->setPremiumCosts({{"premium", 10}});
    shop()->booster[2]->setPremiumCosts({{"premium", 50}});
    auto s = shownScene<game::view::scene::selection::shop::Booster>("selection.shop.booster");
    ASSERT_TRUE(s);
    auto tiles = pageTiles<Tile>(*s);
    ASSERT_EQ(tiles.size(), 3u);
    struct Expect {
        bool locked, gold, premium;
    };
    const Expect expected[] = {{false, true, true}, {true, false, false}, {false, false, false}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(tiles[i]->isLocked(), expected[i].locked);
        EXPECT_EQ(tiles[i]->pack->isLocked(), expected[i].locked);
        EXPECT_EQ(tiles[i]->button->isActive(), expected[i].gold);
        EXPECT_EQ(tiles[i]->premiumButton->isActive(), expected[i].premium);
    }
    // Gold granted while shown activates the gold button with enough now; premium changes nothing.
    purse()->gold.set(5000);
    purse()->premium.set(100);
    // The purse is changed on the model, not through the server; the short advance gives the tiles
    // time to follow it.
    advance(50);
    EXPECT_TRUE(tiles[2]->button->isActive());
    EXPECT_FALSE(tiles[1]->button->isActive());  // locked stays off
    // 100 premium would cover the price of 50, but this button keeps the state it had when the
    // tile was built.
    EXPECT_FALSE(tiles[2]->premiumButton->isActive());
    // The gold button follows in the other direction too: 10 is below the first booster's 300, so
    // it goes off again.
    purse()->gold.set(10);
    advance(50);
    EXPECT_FALSE(tiles[0]->button->isActive());
}

// Follows one purchase through three reveals, one for each way a card can go: a new card, a fusion
// played to its end and a fusion cut short. The recorder's list is cleared between them so each
// comparison covers one reveal.
TEST_F(ShopRoad, AGoldPurchaseOpensThePackAndTheRevealsRunInOrder) {
    reachFirstScreen();
    auto s = shownScene<game::view::scene::selection::shop::Booster>("selection.shop.booster");
    ASSERT_TRUE(s);
    auto tiles = pageTiles<Tile>(*s);
    ASSERT_FALSE(tiles.empty());
    // The recorder must be running before the purchase, or the "onCardOpeningCreated" trigger
    // checked below would be missed.
    ASSERT_TRUE(game()->getController<game::controller::Tutorial>("tutorial")->startTutorial("shopRecorder"));
    // Read before the press, because the price of 300 is checked as a difference and not against a
    // fixed balance.
    const double gold = purse()->gold.get();
    tiles[0]->button->triggerPressEvent();
    auto opening = openedScene();
    ASSERT_TRUE(opening);
    EXPECT_EQ(lastParams("Shop.buyBooster"), (json{{"boosterId", 1}}));
    EXPECT_EQ(purse()->gold.get(), gold - 300);
    ASSERT_EQ(opening->cardInfos.size(), 3u);
    EXPECT_EQ(opening->cardInfos[0].action, "added");
    EXPECT_EQ(opening->cardInfos[1].action, "replaced");
    for (int n = 1; n <= 3; ++n) ASSERT_TRUE(opening->cards[n - 1] && opening->cards[n - 1]->isVisible) << n;
    EXPECT_EQ(TriggerRecorder::seen(), std::vector<std::string>{"onCardOpeningCreated"});

    // The right-hand slot first: the booster's first card ("added"), turned from the left.
    tapSlot(opening, 3);
    advance(250);
    auto first = reveal();
    ASSERT_TRUE(first);
    // index is the tapped slot, while the card comes from the order of taps: the first tap gets
    // cardInfos[0] even on slot 3.
    EXPECT_EQ(first->index, 3);
    EXPECT_EQ(first->info.drawn, opening->cardInfos[0].drawn);
    advance(1300);  // flip and move ended, the 600 ms wait runs
    EXPECT_TRUE(first->revealIsInProgress);
    // No OK button exists until the card has been presented, so the overlay cannot be confirmed
    // early.
    EXPECT_FALSE(first->okButton);
    first->onTap({});  // inside the 600 ms window: presented at once
    EXPECT_FALSE(first->revealIsInProgress);
    ASSERT_TRUE(first->okButton);
    // This card's action is "added", so there is nothing to fuse and OK is offered at once.
    EXPECT_FALSE(first->fusionButton);
    EXPECT_EQ(TriggerRecorder::seen(), (std::vector<std::string>{"onCardOpeningCreated", "onCardRevealing", "onCardRevealed"}));
    advance(300);
    first->okButton->triggerPressEvent();
    advance(500);
    EXPECT_EQ(TriggerRecorder::seen().back(), "onCardShown");
    // Two cards are still face down, so confirming the first one must not leave the opening scene.
    EXPECT_EQ(shown(), Opening::SCENE_NAME);

    // The second tap, on slot 1, reveals the second card: a known card with the fuse button.
    TriggerRecorder::seen().clear();
    tapSlot(opening, 1);
    advance(250);
    auto second = reveal();
    // Compared with the first overlay, since a reveal left open would also pass the cast.
    ASSERT_TRUE(second && second != first);
    EXPECT_EQ(second->info.drawn, opening->cardInfos[1].drawn);
    advance(1900);  // presented after the 600 ms wait
    ASSERT_TRUE(second->fusionButton);
    EXPECT_TRUE(second->current);
    // For a known card the fuse button takes the place of OK; OK comes only after the fusion.
    EXPECT_FALSE(second->okButton);
    second->onTap({});  // after the presentation a tap does nothing
    EXPECT_TRUE(second->fusionButton);
    second->fusionButton->triggerPressEvent();
    EXPECT_TRUE(second->fusionIsInProgress);
    advance(6000);  // fusion, then the bar fills 700 ms a step
    ASSERT_TRUE(second->okButton);
    EXPECT_TRUE(second->result);
    // With a full fusion, "onCardShown" is sent by the time OK appears, unlike the new card above,
    // where the test sees it after OK is pressed.
    EXPECT_EQ(TriggerRecorder::seen(), (std::vector<std::string>{"onCardRevealing", "onCardRevealed", "onCardShown"}));
    second->okButton->triggerPressEvent();
    advance(500);

    // The third: a fusion cut short by a tap sends no "onCardShown"; then the shop comes back.
    TriggerRecorder::seen().clear();
    tapSlot(opening, 2);
    advance(2300);
    auto third = reveal();
    ASSERT_TRUE(third && third->fusionButton);
    third->fusionButton->triggerPressEvent();
    // 300 ms is well inside the fusion, which the second card was given 6000 ms to finish, so the
    // tap lands while it is still running.
    advance(300);
    third->onTap({});
    EXPECT_FALSE(third->fusionIsInProgress);
    // The tap ends the fusion at once and drops the drawn card; the OK button follows within the
    // next 3000 ms.
    EXPECT_FALSE(third->drawn);
    advance(3000);
    ASSERT_TRUE(third->okButton);
    EXPECT_EQ(TriggerRecorder::seen(), (std::vector<std::string>{"onCardRevealing", "onCardRevealed"}));
    third->okButton->triggerPressEvent();
    // This was the last unrevealed card, so confirming it leads back to the booster screen. The
    // change of scene is awaited, not timed.
    EXPECT_TRUE(pump([&] { return shown() == "selection.shop.booster"; }));
}

// One record in place of three: only slot 1 may be filled, and the way back to the shop must
// depend on the cards that came, not on the number of slots.
TEST_F(ShopRoad, AnOpeningWithFewerRecordsIndexesOnlyThoseThatCame) {
    reachFirstScreen();
    auto s = shownScene<game::view::scene::selection::shop::Booster>("selection.shop.booster");
    ASSERT_TRUE(s);
    auto tiles = pageTiles<Tile>(*s);
    ASSERT_FALSE(tiles.empty());
    // The record goes straight to the controller and its result to the tile, so no purchase is
    // sent and no gold is spent.
    auto infos = game()->getController<game::controller::Shop>("shop")->openBooster(json::array(
        {{{"cardDrawn", {{"cardId", 3}}}, {"cardResult", {{"cardId", 3}}}, {"action", "replaced"}}}));
    ASSERT_EQ(infos.size(), 1u);
    tiles[0]->startOpening(infos);
    auto opening = openedScene();
    ASSERT_TRUE(opening);
    EXPECT_TRUE(opening->cards[0]);
    // Slots without a record stay null, so code that walks over cards has to test each one.
    EXPECT_FALSE(opening->cards[1]);
    EXPECT_FALSE(opening->cards[2]);
    tapSlot(opening, 1);
    advance(2200);
    auto only = reveal();
    ASSERT_TRUE(only && only->fusionButton);
    only->fusionButton->triggerPressEvent();
    advance(300);
    only->onTap({});
    advance(3000);
    ASSERT_TRUE(only->okButton);
    only->okButton->triggerPressEvent();
    EXPECT_TRUE(pump([&] { return shown() == "selection.shop.booster"; }));
}

// Buys once per case with a changed answer and plays it through to the shop. slots is the number
// of cards expected: a fourth record is left out, a record with an unreadable cardResult is
// dropped, and a bad action alone still leaves its card, hence 3, 2, 3 and 0.
TEST_F(ShopRoad, AnyBoosterAnswerOpensWhatItHoldsAndEndsBackInTheShop) {
    // The devserver's answer of three records, changed as another server might send it.
    struct Case {
        const char* what;
        std::function<void(json& cards)> change;
        std::size_t slots;
    };
    const Case cases[] = {
        {"four records", [](json& c) { c.push_back(c[1]); }, 3},
        {"a cardResult that is no record", [](json& c) { c[0]["cardResult"] = "card"; }, 2},
        {"an action that is no text", [](json& c) { c[1]["action"] = 5; }, 3},
        {"no readable record", [](json& c) { for (auto& r : c) r["cardResult"] = json::array(); }, 0},
    };
    reachFirstScreen();
    int guarded = 0;
    // Counts errors that reach the runtime's guard, which might otherwise leave the screens
    // looking right. The callback refers to a local variable, so it is removed before the test
    // ends.
    const auto observer = engine->runtime().addErrorObserver([&] { ++guarded; });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The change is copied into the callback, so the callback owns its function and does not
        // refer to the loop's case.
        server->rewriteMethod("Shop.buyBooster", [change = c.change](json& answer) { change(answer["result"]); });
        const double gold = purse()->gold.get();
        auto s = shownScene<game::view::scene::selection::shop::Booster>("selection.shop.booster");
        ASSERT_TRUE(s);
        auto tiles = pageTiles<Tile>(*s);
        ASSERT_FALSE(tiles.empty());
        // Calls add up over the cases, so the test waits for one more than before; "not empty"
        // would already hold from the second case on.
        const auto sent = server->callsOf("Shop.buyBooster").size();
        tap(tiles[0]->button);
        ASSERT_TRUE(pump([&] { return server->callsOf("Shop.buyBooster").size() == sent + 1; }));
        // The changed records do not affect the price: each case costs 300, so the four together
        // spend 1200.
        EXPECT_TRUE(pump([&] { return purse()->gold.get() == gold - 300; })) << "the purse follows the purchase";
        if (c.slots == 0) {
            // Nothing to reveal: the pack bursts and the shop comes back.
            ASSERT_TRUE(pump([&] { return shown() == Opening::SCENE_NAME || shown() == "selection.shop.booster"; }));
            advance(3000);
            EXPECT_TRUE(pump([&] { return shown() == "selection.shop.booster"; })) << shown();
            continue;
        }
        auto opening = openedScene();
        ASSERT_TRUE(opening);
        std::size_t shownSlots = 0;
        // A slot counts only if it exists and is visible; each true adds 1.
        for (const auto& slot : opening->cards) shownSlots += slot && slot->isVisible;
        EXPECT_EQ(shownSlots, c.slots);
        for (int n = 1; n <= static_cast<int>(c.slots); ++n) {
            SCOPED_TRACE(n);
            ASSERT_TRUE(opening->cards[n - 1]);
            // Unlike tapSlot, this uses the fixture's tap on the card, as it does for the buttons
            // in this test.
            tap(opening->cards[n - 1]);
            advance(2500);
            auto card = reveal();
            ASSERT_TRUE(card);
            // Which cards can be fused depends on the changed answer, so the overlay is asked. A
            // card without the button goes straight to the wait for OK.
            if (card->fusionButton) {
                advance(500);  // past the button's press lock
                tap(card->fusionButton);
                ASSERT_TRUE(card->fusionIsInProgress);
                advance(7000);
            }
            ASSERT_TRUE(pump([&] { return card->okButton != nullptr; }));
            advance(500);
            tap(card->okButton);
            // Gives the overlay time to close before the next slot is tapped.
            advance(600);
        }
        EXPECT_TRUE(pump([&] { return shown() == "selection.shop.booster"; })) << shown();
    }
    engine->runtime().removeErrorObserver(observer);
    EXPECT_EQ(guarded, 0) << "nothing reached the runtime's guard";
}

// A refusal must leave everything as it was: the scene, the gold and the pack on its tile.
TEST_F(ShopRoad, ARefusedPurchaseShowsTheErrorAndOpensNothing) {
    reachFirstScreen();
    auto s = shownScene<game::view::scene::selection::shop::Booster>("selection.shop.booster");
    ASSERT_TRUE(s);
    auto tiles = pageTiles<Tile>(*s);
    ASSERT_FALSE(tiles.empty());
    server->refuseMethod("Shop.buyBooster", {"not_enough_resources"});
    const double gold = purse()->gold.get();
    tiles[0]->button->triggerPressEvent();
    ASSERT_TRUE(pump([&] { return game()->view->getCurrentOverlay() != nullptr; }));
    EXPECT_TRUE(std::dynamic_pointer_cast<game::view::overlay::general::Error>(game()->view->getCurrentOverlay()));
    // Leaves time for an opening to start by mistake before the scene is checked.
    advance(1000);
    EXPECT_EQ(shown(), "selection.shop.booster");
    EXPECT_EQ(purse()->gold.get(), gold);
    // The pack must still be a child of its tile, so that the tile is whole and can be pressed
    // again.
    EXPECT_TRUE(tiles[0]->pack && tiles[0]->pack->parent() == tiles[0]);
}

// The category screen is visited first because the treasure tiles need the store's prices; the
// non-empty price below shows that they arrived.
TEST_F(ShopRoad, APackagePressBuysThroughTheStoreAndUploadsThePurchase) {
    reachFirstScreen();
    ASSERT_TRUE(shownScene<game::view::scene::selection::Shop>("selection.shop"));  // loads the store's prices
    settle(3000);
    auto s = shownScene<game::view::scene::selection::shop::Treasures>("selection.shop.treasures");
    ASSERT_TRUE(s);
    auto tiles = pageTiles<game::view::component::shop::PremiumPackage>(*s);
    ASSERT_EQ(tiles.size(), 2u);
    EXPECT_NE(tiles[0]->model->price.get(), "");
    tiles[1]->button->triggerPressEvent();
    ASSERT_TRUE(pump([&] { return !server->callsOf("Shop.buyPremium").empty(); }));
    // The fallback "" turns a missing productId into a failed comparison instead of an exception.
    EXPECT_EQ(lastParams("Shop.buyPremium").value("productId", ""), "com.tamberlyn.orvantis.300premium");
    // The character's purse is credited: the new player's 40 and the 300 bought, now and after
    // the next read of the resources.
    ASSERT_TRUE(pump([&] { return purse()->premium.get() == 40 + 300; }));
    // Counted before the reload, so that the wait ends on a new read and not on one made at
    // startup.
    const auto reads = server->callsOf("Resources.get").size();
    game()->getController<game::controller::Resources>("resources")->reloadData(nullptr);
    ASSERT_TRUE(pump([&] { return server->callsOf("Resources.get").size() > reads; }));
    // The call being counted does not mean its answer has been applied, so the test lets things
    // settle before reading the purse. An amount credited only on the client would be overwritten
    // by this read.
    settle(300);
    EXPECT_EQ(purse()->premium.get(), 40 + 300);
}

// The level-up overlay: reward tiles in turn after the layout's trigger, none for an amount of 0.
TEST_F(ShopRoad, LevelUpRewardTilesAppearInTurnAfterTheTrigger) {
    reachFirstScreen();
    // Four rewards are handed in, but "xp" has an amount of 0 and gets no tile. The negative
    // rating does get one, so the rule is "not zero" and not "above zero".
    game()->view->showOverlay("player.PlayerLevelUpOverlay",
                              {.params = {{"playerLevel", 7},
                                          {"rewards", json::array({{{"name", "gold"}, {"amount", 100}},
                                                                   {{"name", "xp"}, {"amount", 0}},
                                                                   {{"name", "rating"}, {"amount", -12}},
                                                                   {{"name", "booster"}, {"amount", 1}}})}}});
    auto overlay = std::dynamic_pointer_cast<game::view::overlay::player::PlayerLevelUpOverlay>(game()->view->getCurrentOverlay());
    ASSERT_TRUE(overlay);
    ASSERT_TRUE(overlay->animator);
    // Before the layout's trigger (500 ms after the build) a tap changes nothing.
    advance(300);
    EXPECT_FALSE(overlay->isCloseAllowed);
    // The tap comes while closing is not yet allowed, so it must neither close the overlay nor
    // bring the tiles on early.
    overlay->onTap({});
    EXPECT_TRUE(overlay->rewardButtons.empty());
    // The trigger: three tiles, starting 0, 280 and 560 ms later.
    for (int i = 0; i < 100 && !overlay->isCloseAllowed; ++i) advance(10);
    // The loop above moves in steps of 10 ms, so it stops at most one step after the trigger and
    // the times below can be counted from here.
    ASSERT_TRUE(overlay->isCloseAllowed);
    ASSERT_EQ(overlay->rewardButtons.size(), 3u);
    const auto& tiles = overlay->rewardButtons;
    EXPECT_EQ(tiles[0]->name, "gold");
    EXPECT_STREQ(tiles[1]->typeName(), "game.view.overlay.player.rewards.RatingReward");
    EXPECT_STREQ(tiles[2]->typeName(), "game.view.overlay.player.rewards.BoosterReward");
    // At 100 ms only the first tile has started; the second waits for 280 ms. The checks at 380
    // and 660 ms likewise fall between one start and the next.
    advance(100);
    EXPECT_GT(tiles[0]->alpha, 0);
    EXPECT_EQ(tiles[1]->alpha, 0);
    advance(280);  // 380
    EXPECT_GT(tiles[1]->alpha, 0);
    EXPECT_EQ(tiles[2]->alpha, 0);
    advance(280);  // 660
    EXPECT_GT(tiles[2]->alpha, 0);
    advance(600);
    for (const auto& t : tiles) EXPECT_TRUE(t->isShown()) << t->name;
    // Tiles overlap by 30 points.
    const double width = tiles[0]->contentBounds().width();
    // Each tile is placed one width less 30 points after the one before; half a point is allowed
    // for rounding.
    EXPECT_NEAR(tiles[1]->x - tiles[0]->x, width - 30, 0.5);
    // A tap closes it now: the layout's "close" group ends in the overlay's close.
    overlay->onTap({});
    EXPECT_TRUE(pump([&] { return game()->view->getCurrentOverlay() != overlay; }, 3000));
}

// Only the exact names "rating" and "booster" get a class of their own; other names use the base
// class and an icon named after them.
TEST_F(ShopRoad, RewardTileClassesAndIconsComeFromAFixedTable) {
    reachFirstScreen();
    using game::view::overlay::player::rewards::AbstractReward;
    struct Case {
        std::string name;
        double amount;
        const char* type;
        std::string icon, text;
    };
    // The sign of a rating picks its icon, and the minus stays in the text. "Rating" with a
    // capital is not the table's "rating", so it falls to the base class. A name holding path
    // parts gets no icon, but its tile and amount are still made.
    const Case cases[] = {
        {"rating", 12, "game.view.overlay.player.rewards.RatingReward", "rating_up.png", "12"},
        {"rating", -12, "game.view.overlay.player.rewards.RatingReward", "rating_down.png", "-12"},
        {"booster", 1, "game.view.overlay.player.rewards.BoosterReward", "booster.png", "1"},
        {"gold", 1500, "game.view.overlay.player.rewards.AbstractReward", "gold.png", "1500"},
        {"../../x", 5, "game.view.overlay.player.rewards.AbstractReward", "", "5"},
        {"Rating", 5, "game.view.overlay.player.rewards.AbstractReward", "Rating.png", "5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name + " " + std::to_string(c.amount));
        auto tile = AbstractReward::create(c.name, c.amount);
        EXPECT_STREQ(tile->typeName(), c.type);
        auto icon = std::dynamic_pointer_cast<platform::Image>(tile->icon);
        if (c.icon.empty()) {
            EXPECT_FALSE(tile->icon);
        } else {
            ASSERT_TRUE(icon);
            const std::string want = std::string(AbstractReward::ICON_DIRECTORY) + c.icon;
            // Only the end of the path is compared, since the directory in front depends on where
            // the assets lie.
            EXPECT_TRUE(icon->filePath().ends_with(want)) << icon->filePath();
        }
        EXPECT_EQ(std::static_pointer_cast<core::widget::Text>(tile->amountText)->text, c.text);
    }
}

// A fraction, a negative number and a missing id give no path. Neither does 1e12, although it is
// whole, so there is an upper limit too.
TEST(BoosterPack, CoverPathsComeOnlyFromWholeNumberIds) {
    using Pack = game::view::component::shop::booster::Pack;
    const std::pair<std::optional<double>, std::optional<std::string>> cases[] = {
        {1.0, "game/assets/img/shop/booster/1.jpg"},
        {12.0, "game/assets/img/shop/booster/12.jpg"},
        {1.5, std::nullopt},
        {-1.0, std::nullopt},
        {std::nullopt, std::nullopt},
        {1e12, std::nullopt},
    };
    // The -99 only labels the missing id in a failure message; coverPath receives the empty
    // optional itself.
    for (const auto& [id, path] : cases) EXPECT_EQ(Pack::coverPath(id), path) << id.value_or(-99);
}

// Takes one purchase through the screens and saves a picture at each stop. It checks that each
// picture can be written and read back, not what it shows.
TEST_F(ShopRoad, EveryShopScreenRendersHeadless) {
    // A machine without a GL context makes the start throw; the test is then skipped instead of
    // failing.
    try {
        reachFirstScreen(true);
    } catch (const std::exception& e) {
        GTEST_SKIP() << "no GL context: " << e.what();
    }
    const std::string dir = std::string(ORV_BINARY_DIR) + "/shop-scenes/";
    std::filesystem::create_directories(dir);
    // Waits 800 ms for movement to end, saves the picture and loads it again to prove that the
    // file is a readable image. An ASSERT in here leaves the lambda only, so the test goes on to
    // the next screen.
    auto shot = [&](const std::string& name) {
        advance(800);
        std::string error;
        ASSERT_TRUE(engine->saveScreenshot(dir + name + ".png", &error)) << error;
        SDL_Surface* s = IMG_Load((dir + name + ".png").c_str());
        ASSERT_TRUE(s);
        SDL_FreeSurface(s);
    };
    // Added behind the server's boosters so that the picture includes a tile with a requirement of
    // level 9, while tiles[0] stays the one that can be bought.
    shop()->booster.push_back(offer(3, 500, 9));
    ASSERT_TRUE(shownScene<game::view::scene::selection::Shop>("selection.shop"));
    shot("shop");
    ASSERT_TRUE(shownScene<game::view::scene::selection::shop::Treasures>("selection.shop.treasures"));
    shot("treasures");
    auto s = shownScene<game::view::scene::selection::shop::Booster>("selection.shop.booster");
    ASSERT_TRUE(s);
    shot("booster");
    auto tiles = pageTiles<Tile>(*s);
    ASSERT_FALSE(tiles.empty());
    tiles[0]->button->triggerPressEvent();
    auto opening = openedScene();
    ASSERT_TRUE(opening);
    shot("opening");
    // The first tap gets the new card, which offers OK directly; the second, on slot 2, gets the
    // known card with the fuse button. The button presses below rely on this order.
    tapSlot(opening, 1);
    advance(2200);
    shot("reveal-new");
    reveal()->okButton->triggerPressEvent();
    advance(500);
    tapSlot(opening, 2);
    advance(2200);
    shot("reveal-known");
    reveal()->fusionButton->triggerPressEvent();
    // The fusion has to run to its end here, because the OK button pressed after the picture
    // exists only then.
    advance(6000);
    shot("reveal-fused");
    reveal()->okButton->triggerPressEvent();
    advance(800);
    game()->view->showOverlay("player.PlayerLevelUpOverlay",
                              {.params = {{"playerLevel", 7},
                                          {"rewards", json::array({{{"name", "gold"}, {"amount", 100}},
                                                                   {{"name", "rating"}, {"amount", -12}}})}}});
    advance(1500);
    shot("level-up");
}

}  // namespace
