// The game application against the devserver's game endpoint, from the lobby's hand-over on the
// manual clock: the snapshot load, the first screen by the character's state, the reload after a
// long suspend, and the game-server controllers' answers.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "CombatServer.h"
#include "GameServices.h"
#include "GameWorld.h"
#include "HttpServer.h"
#include "SocketServer.h"
#include "Startup.h"
#include "connection/Connection.h"
#include "connection/Server.h"
#include "core/application/view/Manager.h"
#include "game/Application.h"
#include "game/controller/Achievements.h"
#include "game/controller/Application.h"
#include "game/controller/Audio.h"
#include "game/controller/Cards.h"
#include "game/controller/Combat.h"
#include "game/controller/Config.h"
#include "game/controller/Decks.h"
#include "game/controller/Mine.h"
#include "game/controller/Shop.h"
#include "game/controller/Taxes.h"
#include "game/controller/Tutorial.h"
#include "core/ClassRegistry.h"
#include "game/model/Achievements.h"
#include "game/model/Campaign.h"
#include "game/model/Combat.h"
#include "game/model/Config.h"
#include "game/model/Inventory.h"
#include "game/model/Mine.h"
#include "game/model/Pvp.h"
#include "game/model/Taxes.h"
#include "game/view/component/achievements/Overlay.h"
#include "game/view/overlay/general/Callback.h"
#include "game/view/overlay/general/Error.h"
#include "game/view/scene/City.h"
#include "game/view/scene/Main.h"
#include "game/view/scene/Placeholder.h"
#include "game/view/scene/deckmanager/CardSelection.h"
#include "game/view/scene/deckmanager/NameInput.h"
#include "game/view/scene/deckmanager/Overview.h"
#include "game/view/scene/selection/Deckedit.h"
#include "lobby/controller/Application.h"
#include "platform/display/Display.h"
#include "platform/display/Shapes.h"
#include "platform/scene/SceneManager.h"
#include "support/ClientRoad.h"
#include "support/DevSceneShot.h"
#include "support/GlContext.h"

namespace {

using nlohmann::json;

// The calls a long resume makes, in the order they are expected. The list serves both as the
// filter given to methodsSince and as the expected result, so a swapped, repeated or skipped call
// fails the comparison.
const std::vector<std::string> RELOAD_METHODS = {"Character.get", "Resources.get",   "Buildings.get",   "Heroes.get",
                                                 "Mine.getActionPoints", "Palace.get", "ServerEvents.get"};

// SetUp prepares the account and the server but leaves the client unstarted, so that a test can
// first edit the game world, refuse a method or replace a controller. Whatever the first snapshot
// should show has to be set before startClient or reachFirstScreen.
class GameRoad : public testsupport::ClientRoad {
protected:
    GameRoad() : ClientRoad("game-road") {}
    void SetUp() override {
        ClientRoad::SetUp();
        writeIdentifier("device-g");
        startServer();
        server->lobby().addAccount("device-g", {{8, "Bea", "de", 696}});
        // The address handed out for new fights. The first screen test tells it from port 5555,
        // which it writes into the snapshot for a fight already running.
        server->gameWorld().setCombatSocket("127.0.0.1", 4711);
    }
    // Starts the client and waits for the game's first screen (or a scene other than the main).
    void reachFirstScreen() {
        startClient();
        ASSERT_TRUE(pumpUntil([&] { return game() && game()->initialized && scene() != "game.main"; })) << scene();
    }
    // The cast is unchecked, and an empty pointer stays empty. The waits therefore test game()
    // before they use it, since the application does not exist until the lobby has handed over.
    std::shared_ptr<game::Application> game() const { return std::static_pointer_cast<game::Application>(core::gameApplication()); }
    template <class T>
    std::shared_ptr<T> controller(const std::string& name) const {
        return game()->getController<T>(name);
    }
    std::shared_ptr<game::model::Inventory> inventory() const { return game()->getModel<game::model::Inventory>("inventory"); }
    // Gives an empty string when no overlay is up, so the result can be compared or polled without
    // a null check.
    std::string overlayType() const {
        auto overlay = game()->view->getCurrentOverlay();
        return overlay ? overlay->typeName() : "";
    }
    // Cuts the leading "game." off the scene name, so "game.city" is looked up as "city". A scene
    // that is neither the city nor a placeholder gives a null json, which differs from an empty
    // object.
    json shownParams() const {
        auto shown = game()->view->getScene(scene().substr(5));
        if (auto city = std::dynamic_pointer_cast<game::view::scene::City>(shown)) return city->getShownParams();
        auto placeholder = std::dynamic_pointer_cast<game::view::scene::Placeholder>(shown);
        return placeholder ? placeholder->getShownParams() : json();
    }
    // The battle set entry of a snapshot, not yet finished on any difficulty; finishedBattle is
    // what the tests vary to place the player inside or behind the tutorial.
    static json battleSet(int id, int finishedBattle) {
        return {{"id", id}, {"finishedDifficulty", "none"}, {"finishedBattle", finishedBattle}, {"battles", json::object()}};
    }
    // Presses the error dialog's retry.
    void pressRetry() {
        // Fires the button's press event directly instead of sending a touch, so it works when the
        // client runs undrawn.
        auto error = std::dynamic_pointer_cast<game::view::overlay::general::Error>(game()->view->getCurrentOverlay());
        ASSERT_NE(error, nullptr);
        auto button = std::dynamic_pointer_cast<core::widget::Button>(error->getRetryButton());
        ASSERT_NE(button, nullptr);
        button->triggerPressEvent();
    }
};

TEST_F(GameRoad, TheHandOverLoadsTheSnapshotAndOpensTheCityWithTheLoadingBarFull) {
    std::vector<int> shownSteps;
    reachFirstScreen();
    EXPECT_EQ(server->callsOf("Init.get").size(), 1u);
    EXPECT_EQ(game()->getLoadingStep(), 4);
    // The main scene is kept behind the city with its bar at 4 of 4.
    auto main = std::dynamic_pointer_cast<game::view::scene::Main>(game()->view->getScene("main"));
    if (main) {
        EXPECT_DOUBLE_EQ(main->getLoadingBar()->getFill()->shownWidth(), game::view::element::LoadingBar::WIDTH);
    }
    EXPECT_EQ(scene(), "game.city");
    EXPECT_EQ(shownParams(), (json{{"showLabels", true}}));
    // Every area of the snapshot reached its model.
    EXPECT_EQ(inventory()->cards->list.getCount(), 40);
    EXPECT_EQ(inventory()->heroes->list.getCount(), 3);
    EXPECT_EQ(inventory()->decks->getCount(), 2);
    EXPECT_DOUBLE_EQ(inventory()->resources->gold.get(), 2500);
    EXPECT_EQ(game()->getModel<game::model::Mine>("mine")->getField(15, 16)->mineable.get(), true);
    EXPECT_DOUBLE_EQ(game()->getModel<game::model::Taxes>("taxes")->max.get(), 500);
    EXPECT_TRUE(game()->getModel<game::model::Campaign>("campaign")->isBattleTutorialCompleted());
    // The combat engine's one model is the table's "combat".
    EXPECT_EQ(game()->getModel<game::model::Combat>("combat").get(), &game::model::Combat::instance());
}

TEST_F(GameRoad, TheFirstScreenFollowsTheSnapshot) {
    // One snapshot and what the client should make of it. The first fields are written into the
    // game world, the rest are compared after the start; an empty `joined` means that no combat
    // socket may have been joined at all.
    struct Case {
        const char* label;
        json battlesets;
        bool ownName;
        int state;
        std::string scene;  // "" : no scene of its own (a combat start)
        std::optional<std::string> overlay;
        bool cancelsPvp;
        std::optional<game::controller::Combat::SocketAddress> joined;
        bool startsTutorial;
    };
    // Set 0 with four finished battles counts as a completed tutorial, so the cases built on it
    // are decided by the own name and the character's state.
    const json done = json::array({battleSet(0, 4), battleSet(1, 0)});
    const json socket = {{"url", "127.0.0.1"}, {"port", 5555}};
    // The order of precedence shows in the rows with state 2. With two tutorial battles done, or
    // without an own name, the client goes to the campaign world and joins nothing, although the
    // snapshot names a socket. Only with both out of the way does state 2 or 3 lead into the
    // running combat.
    const std::vector<Case> cases = {
        {"no tutorial combat", json::array({battleSet(0, 0)}), true, 0, "", std::nullopt, false, std::nullopt, true},
        {"two tutorial combats", json::array({battleSet(0, 2)}), true, 2, "game.campaign.world", "game.view.overlay.campaign.Mission",
         false, std::nullopt, false},
        {"no own name, in a combat", done, false, 2, "game.campaign.world", std::nullopt, false, std::nullopt, false},
        {"idle", done, true, 0, "game.city", std::nullopt, false, std::nullopt, false},
        {"in the PvP queue", done, true, 1, "game.city", std::nullopt, true, std::nullopt, false},
        {"in a combat", done, true, 2, "", std::nullopt, false, game::controller::Combat::SocketAddress{"127.0.0.1", 5555}, false},
        {"in a combat, state 3", done, true, 3, "", std::nullopt, false, game::controller::Combat::SocketAddress{"127.0.0.1", 5555}, false},
        {"an unknown state", done, true, 7, "game.city", std::nullopt, false, std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        server->gameWorld().edit([&](json& s) {
            s["campaign"]["battlesets"] = c.battlesets;
            // The own name is represented by checkpoint "1"; without that entry the character
            // counts as unnamed.
            s["checkpoints"]["checkpoints"] = c.ownName ? json{{"1", {1}}} : json::object();
            // The socket is put in from state 2 upward, so the unknown state 7 carries one too.
            // Its row still expects the city and no join, which shows that the state decides and
            // not the presence of an address.
            s["character"]["state"] = {{"type", c.state}, {"data", c.state >= 2 ? json{{"socket", socket}} : json::object()}};
        });
        // The server's call list keeps growing over all cases, as only the client is restarted.
        // This mark limits the later counts to the calls of the present case.
        const std::size_t before = server->calls().size();
        startClient();
        ASSERT_TRUE(pumpUntil([&] { return game() && game()->initialized; }));
        settle(1500);
        // The redirect takes 400 ms, and the mission overlay follows it.
        settle(10000, 100);
        for (int i = 0; i < 6; ++i) engine->runtime().advance(100);
        settle(1500);
        auto combat = controller<game::controller::Combat>("combat");
        if (!c.scene.empty()) {
            EXPECT_EQ(scene(), c.scene);
        } else {
            // A combat start: the loading scene; nothing listens at the socket address, so the
            // loading overlay goes and the no-connection screen comes.
            ASSERT_TRUE(pumpUntil([&] { return combat->joined().has_value() && scene() == "game.combat.loading"; })) << scene();
            // Waiting for this screen also makes sure the loading overlay is gone before the
            // overlay type is compared with the empty string below.
            ASSERT_TRUE(pumpUntil([] { return lobby::controller::Application::isNoConnectionScreenShown(); }));
        }
        EXPECT_EQ(overlayType(), c.overlay.value_or(""));
        if (c.overlay) {
            EXPECT_EQ(game()->view->getCurrentOverlay()->typeName(), *c.overlay);
        }
        if (c.scene == "game.city") {
            EXPECT_EQ(shownParams(), (json{{"showLabels", true}}));
        }
        EXPECT_EQ(methodsSince(before, {"Pvp.cancelWaiting"}).size(), c.cancelsPvp ? 1u : 0u);
        EXPECT_EQ(methodsSince(before, {"Pve.startFightTutorial"}).size(), c.startsTutorial ? 1u : 0u);
        if (c.startsTutorial) {
            // With no battle of set 0 finished, the fight asked for is battle 1.
            EXPECT_EQ(server->callsOf("Pve.startFightTutorial").back().request["params"], (json{{"battleId", 1}}));
            // The tutorial fight's own socket is joined.
            ASSERT_TRUE(pumpUntil([&] { return combat->joined().has_value(); }));
            EXPECT_EQ(*combat->joined(), (game::controller::Combat::SocketAddress{"127.0.0.1", 4711}));
        } else {
            EXPECT_EQ(combat->joined(), c.joined);
        }
        if (c.cancelsPvp) {
            // The call having arrived is not enough: the case put the character in state 1, and
            // the server's own copy for this session has to be back at 0.
            ASSERT_TRUE(pumpUntil([&] { return server->gameWorld().snapshotOf(connection::game().session)["character"]["state"]["type"] == 0; }));
        }
        // The next case edits the world again, and only a fresh start loads the snapshot anew.
        stopClient();
    }
}

TEST_F(GameRoad, TheFirstTutorialCombatReachesTheCombatScreenThroughTheGameApplication) {
    // The socket server and the combat server are up before the client starts. The same snapshot
    // without them, as in the previous test, ends on the no-connection screen.
    devserver::SocketServer sockets;
    ASSERT_TRUE(sockets.start());
    devserver::CombatServer combats(sockets);
    combats.install(*server);
    server->gameWorld().edit([](json& s) { s["campaign"]["battlesets"] = json::array({battleSet(0, 0)}); });
    startClient();
    // The loading screen and its overlay while the combat socket connects, then the combat scene
    // built from the snapshot.
    ASSERT_TRUE(pumpUntil([&] { return scene() == "game.combat.loading"; })) << scene();
    ASSERT_TRUE(pumpUntil([&] { return scene() == "game.combat"; })) << scene();
    auto combat = controller<game::controller::Combat>("combat");
    EXPECT_TRUE(combat->isCombatActive());
    EXPECT_TRUE(combat->isTutorialActive());
    // The combat's state is asked for exactly once over the socket; a second "get" would mean that
    // the scene was built or joined twice.
    EXPECT_EQ(sockets.requestIdsOf("get").size(), 1u);
    EXPECT_TRUE(game::model::Combat::instance().self);
    settle(1000);
    EXPECT_EQ(overlayType(), "") << "the loading overlay is gone";
    EXPECT_EQ(game()->getModel<game::model::Campaign>("campaign")->lastPlayedBattleId, 1);
    stopClient();
    // The combat model is a single instance for the whole process, so what this fight left in it
    // would be seen by the next test. The client is stopped first, so nothing reads the model
    // while it is emptied, and the sockets close last.
    game::model::Combat::instance().clear();
    sockets.stop();
}

TEST_F(GameRoad, AFailedSnapshotLoadShowsTheErrorDialogWhoseRetryLoadsAgain) {
    for (const bool drop : {false, true}) {
        SCOPED_TRACE(drop ? "transport failure" : "refusal");
        if (drop) server->dropMethod("Init.get");
        else server->refuseMethod("Init.get", {"maintenance"});
        startClient();
        ASSERT_TRUE(pumpUntil([&] { return game() && overlayType() == "game.view.overlay.general.Error"; }));
        // A failed load must leave the game where it was: still on the main scene and not
        // initialized, with the dialog on top.
        EXPECT_EQ(scene(), "game.main");
        EXPECT_FALSE(game()->initialized);
        // Lifted before the press, because the retry sends the same call and would otherwise be
        // refused or dropped again.
        server->clearMethodControls();
        pressRetry();
        ASSERT_TRUE(pumpUntil([&] { return game()->initialized && scene() == "game.city"; })) << scene();
        // The count runs over both rounds. The refusal round makes two calls, the failed one and
        // the retry; the transport round adds two more, which gives 4.
        EXPECT_EQ(server->callsOf("Init.get").size(), drop ? 4u : 2u);
        stopClient();
    }
}

TEST_F(GameRoad, CancelOnAFailedSnapshotLoadOrResumeReloadLeadsBackToTheLobby) {
    // Cancelled, the client starts over from the lobby's login and loads the game again.
    auto cancelLeadsToTheLobby = [&] {
        ASSERT_TRUE(pumpUntil([&] { return game() && overlayType() == "game.view.overlay.general.Error"; }));
        server->clearMethodControls();
        // Taken while the dialog is up. In the resume case the game is already initialized and in
        // the city, so the last wait alone would pass without anything having happened; a further
        // login proves that the client really went back.
        const auto logins = server->callsOf("Character.login").size();
        engine->runtime().advance(500);  // past the buttons' press lock
        tap(std::dynamic_pointer_cast<game::view::overlay::general::Error>(game()->view->getCurrentOverlay())->getCancelButton());
        ASSERT_TRUE(pumpUntil([&] { return server->callsOf("Character.login").size() > logins; })) << scene();
        ASSERT_TRUE(pumpUntil([&] { return game() && game()->initialized && scene() == "game.city"; })) << scene();
    };
    // The snapshot load.
    server->refuseMethod("Init.get", {"maintenance"});
    startClient();
    cancelLeadsToTheLobby();
    // The refused load and the one after the new login.
    EXPECT_EQ(server->callsOf("Init.get").size(), 2u);
    // A resume's reload.
    server->refuseMethod("Heroes.get");
    // No completion is handed over: the reload is cancelled, and only the way back to the lobby is
    // of interest.
    game()->resumeApplication(true, nullptr);
    cancelLeadsToTheLobby();
}

TEST_F(GameRoad, ALongResumeReloadsTheAreasOneAfterAnotherAndRetriesAFailedReload) {
    reachFirstScreen();
    std::size_t before = server->calls().size();
    int resumed = 0;
    game()->resumeApplication(true, [&] { ++resumed; });
    ASSERT_TRUE(pumpUntil([&] { return resumed == 1; }));
    // Equality with the full list shows that each area is asked for once and in this order.
    EXPECT_EQ(methodsSince(before, RELOAD_METHODS), RELOAD_METHODS);

    // A failing reload shows the error dialog; its retry goes on with the same step.
    server->refuseMethod("Heroes.get");
    // The mark is moved so that the seven calls of the first resume are not counted again.
    before = server->calls().size();
    game()->resumeApplication(true, [&] { ++resumed; });
    ASSERT_TRUE(pumpUntil([&] { return overlayType() == "game.view.overlay.general.Error"; }));
    // Gives the client time to go on wrongly behind the dialog. After it the completion count must
    // still be 1 and the calls must end at the fourth of the seven.
    settle(1000);
    EXPECT_EQ(resumed, 1);
    EXPECT_EQ(methodsSince(before, RELOAD_METHODS), (std::vector<std::string>{"Character.get", "Resources.get", "Buildings.get", "Heroes.get"}));
    server->clearMethodControls();
    pressRetry();
    ASSERT_TRUE(pumpUntil([&] { return resumed == 2; }));
    // Eight calls in all: "Heroes.get" stands twice, once refused and once from the retry, and the
    // three steps before it are not repeated.
    EXPECT_EQ(methodsSince(before, RELOAD_METHODS),
              (std::vector<std::string>{"Character.get", "Resources.get", "Buildings.get", "Heroes.get", "Heroes.get",
                                        "Mine.getActionPoints", "Palace.get", "ServerEvents.get"}));

    // Without the reload flag the resume completes at once.
    before = server->calls().size();
    game()->resumeApplication(false, [&] { ++resumed; });
    // Checked without moving the clock, so the completion has to run inside the resumeApplication
    // call itself. The settle after it only gives unwanted reload calls time to appear.
    EXPECT_EQ(resumed, 3);
    settle(1000);
    EXPECT_TRUE(methodsSince(before, RELOAD_METHODS).empty());
}

// What the mine's screen heard, in order.
struct MineListener : game::controller::MineInteractionListener {
    std::vector<std::string> heard;
    // The gain animations' completions are kept and not run, so a test can look at the purse
    // before an animation ends and then end each one by hand.
    std::vector<std::function<void()>> completions;
    json loot, errors;
    void onMiningReload() override { heard.push_back("reload"); }
    void onMiningSuccess(const json& l, int id) override {
        loot = l;
        heard.push_back("success " + std::to_string(id));
    }
    void onResourceGain(double amount, const std::string& type, int id, std::function<void()> onComplete) override {
        // Written as type, amount cut to a whole number, and interaction id: 75 gold from
        // interaction 1 becomes "gain gold 75 1".
        heard.push_back("gain " + type + " " + std::to_string(static_cast<int>(amount)) + " " + std::to_string(id));
        completions.push_back(std::move(onComplete));
    }
    void onMiningError(const json& e, int id) override {
        errors = e;
        heard.push_back("error " + std::to_string(id));
    }
};

// What the card upgrade overlay and the tutorial step on screen heard, in order.
std::vector<std::string> upgradeHeard;

// Writes into the same list as HearingTutorial, which is what makes the order between the
// tutorial's trigger and the button's changes testable. The list outlives a test, so each user
// clears it before the part it checks.
struct UpgradeView : game::controller::CardUpgradeView {
    std::optional<double> oldLevel, newLevel;
    void hideButton(std::function<void()> onComplete) override {
        upgradeHeard.push_back("hide");
        // Completes at once, as if hiding took no time, so the upgrade goes on within the same
        // call.
        onComplete();
    }
    void showButton(std::function<void()>) override { upgradeHeard.push_back("show"); }
    void animateCardUpgrade(double old, const std::shared_ptr<game::model::card::Inventory>& card) override {
        upgradeHeard.push_back("animate");
        oldLevel = old;
        // Read from the card at the moment the animation is asked for, so it shows whether the
        // card was already raised by then.
        newLevel = card->base.level.get();
    }
};

// The tutorial controller with a step on screen that hears every trigger.
struct HearingTutorial : game::controller::Tutorial {
    using Tutorial::Tutorial;
    // The game's next start builds this one under "tutorial"; afterwards its own again.
    struct Registered {
        // Has to exist before the client starts, since the game builds its controllers from the
        // class registry at that point. An instance made later would leave the usual tutorial in
        // place.
        Registered() {
            core::registerClass<core::application::Controller>("game.controller.Tutorial", [](core::application::ModelTablePtr models) {
                return std::make_shared<HearingTutorial>(std::move(models));
            });
        }
        // Runs on an early return from a failed assertion too, so the replacement does not reach
        // the following tests.
        ~Registered() { core::ClassRegistry::instance().unregister("game.controller.Tutorial"); }
    };
    // Only records and does not call the base class, so no tutorial step reacts. Null data is left
    // out of the entry: switchRound with 2 gives "trigger switchRound 2", a trigger with null just
    // its name.
    void customTrigger(const std::string& trigger, const json& data) override {
        upgradeHeard.push_back("trigger " + trigger + (data.is_null() ? "" : " " + data.dump()));
    }
};

TEST_F(GameRoad, ABoosterWithTwoDrawsOfOneCardAppliesBothInOrderAndARefusalChangesNothing) {
    reachFirstScreen();
    auto shop = controller<game::controller::Shop>("shop");
    std::optional<std::vector<game::controller::BoosterCardInfo>> opened;
    shop->buyBooster(11, [&](const std::vector<game::controller::BoosterCardInfo>& cards) { opened = cards; });
    ASSERT_TRUE(pumpUntil([&] { return opened.has_value(); }));
    ASSERT_EQ(opened->size(), 3u);
    EXPECT_EQ((*opened)[0].action, "added");
    // A card new to the inventory has no state before or after to compare, so both pointers stay
    // empty.
    EXPECT_EQ((*opened)[0].current, nullptr);
    EXPECT_EQ((*opened)[0].result, nullptr);
    // Three draws, but only one new card: 40 becomes 41, and the two draws of card 3 raise the
    // card already owned.
    EXPECT_EQ(inventory()->cards->list.getCount(), 41);
    // Card 3 was drawn twice: the second draw starts from the card after the first.
    const auto& first = (*opened)[1];
    const auto& second = (*opened)[2];
    ASSERT_TRUE(first.current && first.result && second.current && second.result);
    // The xp goes from 0 to 10 to 20. `current` must therefore be a copy taken before its own draw
    // is applied; if it pointed at the inventory's card, both entries would read 20 here.
    EXPECT_EQ(first.current->xp.get(), std::optional<double>(0));
    EXPECT_EQ(second.current->xp.get(), std::optional<double>(10));
    EXPECT_EQ(inventory()->cards->getCardById(3)->xp.get(), std::optional<double>(20));
    // The result, unlike `current`, is the inventory's own card object.
    EXPECT_EQ(second.result, inventory()->cards->getCardById(3));
    EXPECT_DOUBLE_EQ(inventory()->resources->gold.get(), 2200);  // the price, read back from the server

    for (const bool drop : {false, true}) {
        SCOPED_TRACE(drop ? "transport failure" : "refusal");
        if (drop) server->dropMethod("Shop.buyPremiumBooster");
        else server->refuseMethod("Shop.buyPremiumBooster", {"not_enough_resources"});
        bool called = false;
        const std::size_t before = server->calls().size();
        shop->buyPremiumBooster(12, [&](const auto&) { called = true; });
        ASSERT_TRUE(pumpUntil([&] { return overlayType() == "game.view.overlay.general.Error"; }));
        // Time for a late callback, a changed purse or a fresh "Resources.get" to show up. After a
        // failed purchase none of these may come.
        settle(1000);
        EXPECT_FALSE(called);
        EXPECT_DOUBLE_EQ(inventory()->resources->premium.get(), 40);
        EXPECT_EQ(inventory()->cards->list.getCount(), 41);
        EXPECT_TRUE(methodsSince(before, {"Resources.get"}).empty());
        server->clearMethodControls();
        game()->view->hideOverlay();
        // The dialog has to be gone before the next round, or its wait for an error dialog would
        // be met by the old one.
        settle(3000);
    }
}

TEST_F(GameRoad, MineInteractionsReachTheListenerAndUnlockTheTouchedField) {
    server->gameWorld().edit([](json& s) {
        // The map is a flat list in rows of 31 fields, indexed by y * 31 + x: (14, 16) is entry 16
        // * 31 + 14 = 510, and its right-hand neighbour is 511.
        s["mine"]["map"][16 * 31 + 14]["quality"] = 3;  // a find of three loot pairs at (14, 16)
        s["mine"]["map"][16 * 31 + 15]["quality"] = 0;
        s["mine"]["actionPoints"] = {{"current", 2}, {"next", 0}};
    });
    reachFirstScreen();
    auto mine = controller<game::controller::Mine>("mine");
    auto mineModel = game()->getModel<game::model::Mine>("mine");
    EXPECT_FALSE(mine->isTickerRunning());
    auto listener = std::make_shared<MineListener>();

    mine->interact({{"x", 14}, {"y", 16}}, listener, 1);
    // The lock is set inside the interact call, before any answer, and holds until the answer or
    // failure has been handled.
    EXPECT_TRUE(mineModel->getField(14, 16)->isLocked);
    ASSERT_TRUE(pumpUntil([&] { return !listener->heard.empty(); }));
    // The success comes first, then one gain for each loot pair, all carrying the id given to
    // interact. The wait ends on the first entry, so the four must arrive together from one
    // answer.
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"success 1", "gain water 6 1", "gain gold 75 1", "gain premium 1 1"}));
    EXPECT_FALSE(mineModel->getField(14, 16)->isLocked);
    EXPECT_EQ(mineModel->getField(14, 16)->type.get(), 4);
    EXPECT_TRUE(mineModel->getField(14, 17)->mineable.get());  // a map change
    // Two points before the dig, one after it. The points are taken over with the answer, while
    // the purse below still shows its old value.
    EXPECT_EQ(mineModel->actionPoints.get(), std::optional<double>(1));
    // The purse follows the answer once an animation is done; each completion sets the same purse.
    EXPECT_DOUBLE_EQ(inventory()->resources->gold.get(), 2500);
    // The expected purse is read from the server's copy for this session, so the test does not
    // have to repeat how the loot is added up.
    const json purse = server->gameWorld().snapshotOf(connection::game().session)["resources"]["resources"];
    for (auto& done : listener->completions) {
        done();
        EXPECT_DOUBLE_EQ(inventory()->resources->gold.get(), purse["gold"].get<double>());
        EXPECT_DOUBLE_EQ(inventory()->resources->premium.get(), purse["premium"].get<double>());
    }

    // A refusal unlocks the field and hands the codes to the listener.
    listener->heard.clear();
    mine->interact({{"x", 0}, {"y", 20}}, listener, 2);
    ASSERT_TRUE(pumpUntil([&] { return !listener->heard.empty(); }));
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"error 2"}));
    EXPECT_EQ(listener->errors, (json{"field_not_mineable"}));
    EXPECT_FALSE(mineModel->getField(0, 20)->isLocked);

    // An answer naming another field still unlocks the touched one.
    listener->heard.clear();
    // Replaces the server's own handling of the call from here on. The answer names (0, 0) while
    // the dig was at (16, 16): unlocking by the answer's coordinates would leave the touched field
    // locked.
    server->addMethod("Mine.interact", [](const devserver::RpcCall&) {
        return devserver::RpcReply::success({{"field", {{"x", 0}, {"y", 0}}}, {"result", {{"reload", false}, {"loot", json::array()}}},
                                              {"mapChanges", json::array()}, {"actionPoints", {{"current", 1}, {"next", 0}}}});
    });
    mine->interact({{"x", 16}, {"y", 16}}, listener, 3);
    ASSERT_TRUE(pumpUntil([&] { return !listener->heard.empty(); }));
    EXPECT_FALSE(mineModel->getField(16, 16)->isLocked);

    // A reload answer applies neither map changes nor action points.
    listener->heard.clear();
    // The answer carries values that differ from the present ones on purpose, field type 0 and 9
    // action points. The field must still read -1 and the points 1 afterwards, and the listener
    // hears "reload" and no success.
    server->addMethod("Mine.interact", [](const devserver::RpcCall&) {
        return devserver::RpcReply::success({{"field", {{"x", 15}, {"y", 16}}}, {"result", {{"reload", true}}},
                                              {"mapChanges", json::array({{{"x", 15}, {"y", 16}, {"fieldtype", 0}, {"quality", 0}}})},
                                              {"actionPoints", {{"current", 9}, {"next", 0}}}});
    });
    mine->interact({{"x", 15}, {"y", 16}}, listener, 4);
    ASSERT_TRUE(pumpUntil([&] { return !listener->heard.empty(); }));
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"reload"}));
    EXPECT_EQ(mineModel->getField(15, 16)->type.get(), -1);
    EXPECT_EQ(mineModel->actionPoints.get(), std::optional<double>(1));

    // A transport failure rebuilds the whole mine from "Mine.get".
    server->dropMethod("Mine.interact");
    const std::size_t before = server->calls().size();
    mine->interact({{"x", 17}, {"y", 16}}, listener, 5);
    // Both conditions are needed: the call alone shows that a rebuild was asked for, and the field
    // is free only after that rebuild has been handled.
    ASSERT_TRUE(pumpUntil([&] { return !methodsSince(before, {"Mine.get"}).empty() && !mineModel->getField(17, 16)->isLocked; }));
}

TEST_F(GameRoad, AReloadFlagOfAnyKindRebuildsAndALostDigWhoseReloadFailsReleasesTheField) {
    // Enough points for the six cases and the lost dig after them, so that none is turned down for
    // lack of points.
    server->gameWorld().edit([](json& s) { s["mine"]["actionPoints"] = {{"current", 20}, {"next", 0}}; });
    reachFirstScreen();
    auto mine = controller<game::controller::Mine>("mine");
    auto mineModel = game()->getModel<game::model::Mine>("mine");
    struct Case {
        json reload;  // what the server's answer carries as `reload`; null: the member is dropped
        bool rebuilds;
    };
    // The flag counts by its truth and not by its type: the number 1, the string "1" and true
    // rebuild, while 0, false and an absent member go on as a normal success.
    const Case cases[] = {{1, true}, {"1", true}, {true, true}, {0, false}, {false, false}, {nullptr, false}};
    int id = 0, x = 13;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reload.dump());
        // The server still digs, and only its finished answer is altered. The outer "result"
        // belongs to the call's reply and the inner one to the dig. The flag is copied into the
        // handler.
        server->rewriteMethod("Mine.interact", [reload = c.reload](json& answer) {
            if (reload.is_null()) answer["result"]["result"].erase("reload");
            else answer["result"]["result"]["reload"] = reload;
        });
        auto listener = std::make_shared<MineListener>();
        // Each case digs a field of its own, x from 13 to 18 in row 16, and so never meets one
        // that an earlier case has dug.
        mine->interact({{"x", x}, {"y", 16}}, listener, ++id);
        ASSERT_TRUE(pumpUntil([&] { return !listener->heard.empty(); }));
        // Only the first entry is compared, because a success may be followed by gains that depend
        // on the field's loot.
        EXPECT_EQ(listener->heard.front(), c.rebuilds ? "reload" : "success " + std::to_string(id));
        EXPECT_FALSE(mineModel->getField(x, 16)->isLocked);
        ++x;
    }
    server->clearMethodControls();

    // No answer to the dig and none to the mine's reload: the screen hears of the failure and the
    // field is free to be dug again.
    server->dropMethod("Mine.interact");
    server->dropMethod("Mine.get");
    auto listener = std::make_shared<MineListener>();
    const std::size_t before = server->calls().size();
    mine->interact({{"x", 15}, {"y", 17}}, listener, ++id);
    EXPECT_TRUE(mineModel->getField(15, 17)->isLocked);
    ASSERT_TRUE(pumpUntil([&] { return !listener->heard.empty(); }));
    // The six cases used ids 1 to 6, so the listener hears "error 7", once, and no "reload".
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"error " + std::to_string(id)}));
    EXPECT_FALSE(mineModel->getField(15, 17)->isLocked);
    EXPECT_FALSE(methodsSince(before, {"Mine.get"}).empty());
}

TEST_F(GameRoad, TheActionPointCountdownWritesTheSecondsAndThenAsksForThePoints) {
    server->gameWorld().edit([](json& s) { s["mine"]["actionPoints"] = {{"current", 2}, {"next", 0}}; });
    reachFirstScreen();
    auto mine = controller<game::controller::Mine>("mine");
    auto mineModel = game()->getModel<game::model::Mine>("mine");
    // The seconds until the next point decide about the countdown: 0 starts none, 3 starts one.
    mine->updateActionPoints({{"current", 3}, {"next", 0}});
    EXPECT_FALSE(mine->isTickerRunning());
    mine->updateActionPoints({{"current", 3}, {"next", 3}});
    EXPECT_TRUE(mine->isTickerRunning());
    const std::size_t before = server->calls().size();
    std::vector<double> written;
    // Looks five times a second and notes only changes, so each second is written down once. The
    // limit of 25 steps is 5 seconds, enough for a countdown of 3, and ends the loop if zero never
    // comes.
    for (int i = 0; i < 25 && (written.empty() || written.back() != 0); ++i) {
        engine->runtime().advance(200);
        if (written.empty() || written.back() != mineModel->duration.get()) written.push_back(mineModel->duration.get());
    }
    // The clock's seconds need not start on a whole second: the first poll may still see 3.
    if (!written.empty() && written.front() == 3) written.erase(written.begin());
    EXPECT_EQ(written, (std::vector<double>{2, 1, 0}));
    // Reaching zero adds no point locally; the client asks the server for the new count.
    ASSERT_TRUE(pumpUntil([&] { return !methodsSince(before, {"Mine.getActionPoints"}).empty(); }));
    // The server's answer (next 0) starts no further countdown; next 90 does.
    settle(1000);
    EXPECT_FALSE(mine->isTickerRunning());
    server->gameWorld().edit([](json& s) { s["mine"]["actionPoints"] = {{"current", 3}, {"next", 90}}; });
    mine->reloadData(nullptr);
    // Checked for exactly 90, the value the server sends, which has to be seen before the first
    // second has run off.
    ASSERT_TRUE(pumpUntil([&] { return mineModel->duration.get() == 90; }));
    EXPECT_TRUE(mine->isTickerRunning());
}

TEST_F(GameRoad, CollectingTaxesWithoutAResourceBarUpdatesThePurseAtOnce) {
    reachFirstScreen();
    auto taxes = game()->getModel<game::model::Taxes>("taxes");
    // Stopped so that no tick changes the palace's gold between here and the collection.
    taxes->stopTick();
    // The restarted tick follows the wall clock and may add gold before the check: the answer's
    // own value is the first one the palace's gold takes.
    std::vector<double> values;
    // The address of the list is the key under which the subscription is removed again at the end.
    // That has to happen before the list goes out of scope, because the callback writes into it.
    taxes->current.subscribe([&](double v, double) { values.push_back(v); }, &values, false);
    // The null stands for the resource bar. With none to animate, the gold has to reach the purse
    // without waiting for an animation: 2500 becomes 2620.
    controller<game::controller::Taxes>("taxes")->collect(nullptr, 10, 10);
    ASSERT_TRUE(pumpUntil([&] { return inventory()->resources->gold.get() == 2620 && !values.empty(); }));
    EXPECT_DOUBLE_EQ(values.front(), 0);
    // The tick was stopped by hand above, so a running one shows that collecting started it again.
    EXPECT_TRUE(taxes->isTicking());
    taxes->current.unsubscribe(&values);
}

TEST_F(GameRoad, NotificationSettingsAreStoredOnlyAfterTheServerTookThem) {
    reachFirstScreen();
    auto config = controller<game::controller::Config>("config");
    EXPECT_TRUE(config->isNotificationActive(1));
    EXPECT_FALSE(config->isNotificationActive(3));
    // A setting the snapshot does not know reads as off and is no error.
    EXPECT_FALSE(config->isNotificationActive(4));  // no entry "4"
    server->refuseMethod("Config.set", {"invalid_setting"});
    config->setNotification(1, false);
    ASSERT_TRUE(pumpUntil([&] { return !server->callsOf("Config.set").empty(); }));
    // A refused change gives no completion to wait for. The call's arrival plus a second on the
    // clock stand in for the handled answer, after which the old value must still be there.
    settle(1000);
    EXPECT_TRUE(config->isNotificationActive(1));
    server->clearMethodControls();
    bool done = false;
    config->setNotification(3, true, [&] { done = true; });
    ASSERT_TRUE(pumpUntil([&] { return done; }));
    EXPECT_TRUE(config->isNotificationActive(3));
    // The switch travels as a number, true as 1, and the server keeps it under the setting's id as
    // a string key.
    EXPECT_EQ(server->callsOf("Config.set").back().request["params"], (json{{"settingGroup", 1}, {"settingId", 3}, {"value", 1}}));
    EXPECT_EQ(server->gameWorld().snapshotOf(connection::game().session)["config"]["settings"]["pushNotifications"]["3"], 1);
}

TEST_F(GameRoad, SettingsTakenByConfigSetComeBackWithTheNextSnapshot) {
    reachFirstScreen();
    auto config = controller<game::controller::Config>("config");
    auto audio = controller<game::controller::Audio>("audio");
    ASSERT_TRUE(config->isNotificationActive(1));
    ASSERT_FALSE(config->isNotificationActive(3));
    int stored = 0;
    config->setNotification(1, false, [&] { ++stored; });
    config->setNotification(3, true, [&] { ++stored; });
    audio->setSoundVolume(0.5);
    audio->setMusicVolume(0.25);
    audio->setVoiceoverVolume(0);
    audio->sendVolumesToServer();
    // Five calls: one for each of the two notifications and three from sendVolumesToServer.
    // Setting a volume alone sends nothing, which is also why the volumes can be changed below
    // without touching the server's values.
    ASSERT_TRUE(pumpUntil([&] { return stored == 2 && server->callsOf("Config.set").size() == 5; }));
    settle(3000);
    // The client's own values are put aside: what follows comes from the server.
    auto configModel = game()->getModel<game::model::Config>("config");
    // Both entries are the opposite of what was stored, and "2" is left out altogether. That
    // setting 2 reads as on afterwards can therefore only come from the loaded snapshot.
    configModel->notifications = {{"1", true}, {"3", false}};
    audio->setSoundVolume(1);
    audio->setMusicVolume(1);
    audio->setVoiceoverVolume(1);
    bool loaded = false;
    // Runs the snapshot load again on the running game, without a restart, so the models in use
    // must take over the new values.
    controller<game::controller::Application>("application")->init([&] { loaded = true; });
    ASSERT_TRUE(pumpUntil([&] { return loaded; }));
    EXPECT_FALSE(config->isNotificationActive(1));
    EXPECT_TRUE(config->isNotificationActive(2));
    EXPECT_TRUE(config->isNotificationActive(3));
    EXPECT_DOUBLE_EQ(audio->getSoundVolume(), 0.5);
    EXPECT_DOUBLE_EQ(audio->getMusicVolume(), 0.25);
    EXPECT_DOUBLE_EQ(audio->getVoiceoverVolume(), 0);
}

TEST_F(GameRoad, ACardUpgradeTellsTheTutorialRaisesTheCardAndAFailedOneShowsTheButtonAgain) {
    const HearingTutorial::Registered hearing;
    reachFirstScreen();
    // Makes sure the replacement really is the game's tutorial. Otherwise the trigger entries
    // would be absent for a reason that has nothing to do with the upgrade.
    ASSERT_NE(std::dynamic_pointer_cast<HearingTutorial>(game::controller::Tutorial::ofGame()), nullptr);
    auto cards = controller<game::controller::Cards>("cards");
    auto card = inventory()->cards->getCardById(2);  // level 3, upgrade for 6 water
    ASSERT_NE(card, nullptr);
    upgradeHeard.clear();
    auto view = std::make_shared<UpgradeView>();
    cards->upgradeCard(2, 150, view);
    // The trigger and the hidden button come before the request.
    EXPECT_EQ(upgradeHeard, (std::vector<std::string>{"trigger upgradeCardStep", "hide"}));
    // Trigger and hide are already in the list, so the third entry is the outcome: "animate" on
    // success, "show" on failure.
    ASSERT_TRUE(pumpUntil([&] { return upgradeHeard.size() == 3; }));
    EXPECT_EQ(upgradeHeard.back(), "animate");
    EXPECT_EQ(view->oldLevel, 3);
    // The view read 4 when the animation was asked for, so the card is raised first and animated
    // afterwards, with the old level passed along separately.
    EXPECT_EQ(view->newLevel, std::optional<double>(4));
    EXPECT_EQ(card->base.level.get(), std::optional<double>(4));
    EXPECT_DOUBLE_EQ(inventory()->resources->water.get(), 1);
    EXPECT_EQ(lastParams("Cards.upgrade"), (json{{"cardId", 2}, {"resourceAmount", 150}}));

    // A failure, or a success whose answer holds no upgraded card: the button comes back.
    const std::pair<const char*, std::function<void()>> failures[] = {
        {"refusal", [&] { server->refuseMethod("Cards.upgrade", {"not_enough_resources"}); }},
        {"transport failure", [&] { server->dropMethod("Cards.upgrade"); }},
        {"no cards", [&] { server->rewriteMethod("Cards.upgrade", [](json& a) { a["result"].erase("cards"); }); }},
        {"cards a record", [&] { server->rewriteMethod("Cards.upgrade", [](json& a) { a["result"]["cards"] = {{"cardId", 2}}; }); }},
        {"cards empty", [&] { server->rewriteMethod("Cards.upgrade", [](json& a) { a["result"]["cards"] = json::array(); }); }},
        {"answer a list", [&] { server->rewriteMethod("Cards.upgrade", [](json& a) { a["result"] = json::array({1}); }); }},
    };
    for (const auto& [what, fail] : failures) {
        SCOPED_TRACE(what);
        fail();
        upgradeHeard.clear();
        auto failing = std::make_shared<UpgradeView>();
        cards->upgradeCard(2, 200, failing);
        ASSERT_TRUE(pumpUntil([&] { return upgradeHeard.size() == 3; }));
        EXPECT_EQ(upgradeHeard, (std::vector<std::string>{"trigger upgradeCardStep", "hide", "show"}));
        // The card stays at the 4 reached by the successful upgrade, also where the reply reported
        // a success without a usable card.
        EXPECT_EQ(card->base.level.get(), std::optional<double>(4));
        settle(100);
        EXPECT_EQ(upgradeHeard.size(), 3u) << "one answer, one outcome";
        server->clearMethodControls();
    }
}

TEST_F(GameRoad, ATutorialCombatsTriggersReachTheTutorialAndOtherCombatsSendNone) {
    const HearingTutorial::Registered hearing;
    reachFirstScreen();
    auto combat = controller<game::controller::Combat>("combat");
    struct Case {
        const char* what;
        std::function<void()> start;
        std::vector<std::string> heard;
    };
    const Case cases[] = {
        {"a tutorial combat", [&] { combat->startTutorial(1); }, {"trigger switchRound 2", "trigger newExpectedAction"}},
        {"a campaign combat", [&] { combat->startPveCampaign(21, 1, 1, "easy"); }, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        upgradeHeard.clear();
        c.start();
        // Sent straight after the start, before the clock moves, so the controller must know from
        // the start call itself whether this is a tutorial combat and cannot wait for the server's
        // answer.
        combat->tutorialTrigger("switchRound", 2);
        combat->tutorialTrigger("newExpectedAction", nullptr);
        EXPECT_EQ(upgradeHeard, c.heard);
        // Lets the first combat's answers come in before the next case starts another one.
        settle(1000);
    }
}

TEST_F(GameRoad, ReachedAchievementsShowOneAtATimeAtTheBottomOverTheFirstScreen) {
    // Achievement 2's open step needs one count: its text is the "single" one.
    server->gameWorld().edit([](json& s) { s["achievements"]["achievements"]["2"]["steps"]["2"]["objectiveCounter"] = 1; });
    // Set here and not in the fixture, as only this test looks at pixels; it has to come before
    // startClient.
    drawn = true;
    try {
        startClient();
    } catch (const std::exception& e) {
        ORV_NO_GL_CONTEXT(e.what());
    }
    ASSERT_TRUE(pumpUntil([&] { return game() && game()->initialized && scene() == "game.city"; })) << scene();
    auto layer = game()->achievementOverlay;
    ASSERT_NE(layer, nullptr);
    auto& runtime = engine->runtime();
    runtime.advance(500);

    const std::string dir = std::string(ORV_BINARY_DIR) + "/game-screens";
    std::filesystem::create_directories(dir);
    auto shot = [&](const std::string& name) {
        const std::string png = dir + "/" + name + ".png";
        // The first capture after new text textures can miss them; the second shows the frame.
        std::string error;
        EXPECT_TRUE(engine->saveScreenshot(png, &error)) << error;
        EXPECT_TRUE(engine->saveScreenshot(png, &error)) << error;
        // The surface frees itself when the last pointer goes. A file that cannot be loaded gives
        // null, which the callers assert against.
        return testsupport::SurfacePtr(IMG_Load(png.c_str()), SDL_FreeSurface);
    };
    auto before = shot("city");
    ASSERT_NE(before, nullptr);

    auto model = game()->getModel<game::model::Achievements>("achievements");
    auto queue = controller<game::controller::Achievements>("achievements");
    queue->addPromptToQueue(model->getOngoingById(1));
    ASSERT_NE(layer->getPrompt(), nullptr) << "a prompt queued while none shows appears at once";
    const auto stage = platform::Display::current().stage();
    auto indexOf = [&](const platform::DisplayObjectPtr& o) { return stage->indexOf(o.get()).value_or(0); };
    EXPECT_GT(indexOf(layer), indexOf(engine->scenes().stage())) << "the layer lies in front of the scenes";
    queue->addPromptToQueue(model->getOngoingById(2));
    queue->addPromptToQueue(model->getOngoingById(3));
    // The prompt on screen is no longer part of the queue, so of the three added only two are
    // waiting.
    EXPECT_EQ(queue->queuedPrompts(), 2u);

    // The time span in which one prompt was up, in milliseconds of the loop below; `until` stays
    // -1 while it is still showing.
    struct Shown {
        std::shared_ptr<game::view::component::achievements::reached::Prompt> prompt;
        double from = 0, until = -1;
    };
    std::vector<Shown> shown;
    const double w = platform::Display::current().contentWidth(), h = platform::Display::current().contentHeight();
    std::shared_ptr<platform::Rect> cover;
    // Three prompts of about 3000 ms need some 9000 of the 12000 ms, and the rest shows that no
    // further prompt follows. The 10 ms steps keep the times exact whole numbers, so the
    // comparisons with 800 and 1600 hit.
    for (double t = 0; t <= 12000; t += 10) {
        auto prompt = layer->getPrompt();
        // The old prompt is closed before a new one is added. The other way round, back() would
        // already be the new prompt and the old one would never get its end time.
        if (!shown.empty() && shown.back().until < 0 && shown.back().prompt != prompt) shown.back().until = t;
        if (prompt && (shown.empty() || shown.back().prompt != prompt)) shown.push_back({prompt, t});
        EXPECT_LE(layer->numChildren(), 1) << "at " << t;
        if (prompt && shown.size() == 2 && t - shown.back().from == 800) {
            // Something new on the stage meanwhile, as a scene's view element: the prompt stays over it.
            cover = platform::Rect::create(w, h);
            cover->setFillColor(0, 0, 0, 1);
        }
        // Growth, pulse and check mark end at 300 + 200 + 1000 = 1500 ms and the hold lasts until
        // 2700, so at 1600 the prompt stands still at full size.
        if (prompt && t - shown.back().from == 1600) {
            // Grown, the check drawn, held: centred, its bottom 50 points above the screen's.
            SCOPED_TRACE(shown.size());
            EXPECT_DOUBLE_EQ(prompt->xScale, 1);
            EXPECT_DOUBLE_EQ(prompt->alpha, 1);
            // The prompt's own parts, without the effects drawn over them.
            platform::Bounds bounds;
            for (const auto& part : {prompt->getBox()->contentBounds(), prompt->getIcon()->contentBounds(),
                                     prompt->getCheck()->child(1)->contentBounds()}) {
                bounds.add(part.xMin, part.yMin);
                bounds.add(part.xMax, part.yMax);
            }
            EXPECT_NEAR((bounds.xMin + bounds.xMax) / 2, w / 2, 0.5);
            EXPECT_NEAR(bounds.yMax, h - 50, 0.5);
            EXPECT_NE(prompt->getCheck()->getMark(), nullptr);
            if (shown.size() <= 2) {
                auto with = shot(shown.size() == 1 ? "achievementPrompt" : "achievementPromptOverANewElement");
                ASSERT_NE(with, nullptr);
                const auto box = prompt->getBox()->contentBounds();
                // A point of the box's top right, where no text is.
                const int px = static_cast<int>((box.xMax - 20) * with->w / w), py = static_cast<int>((box.yMin + 20) * with->h / h);
                const auto a = testsupport::pixelAt(before.get(), px, py), b = testsupport::pixelAt(with.get(), px, py);
                if (shown.size() == 1) {
                    // Adds up the differences of the three colour channels against the picture
                    // taken before any prompt; more than 30 is a visible change and not a rounding
                    // difference.
                    EXPECT_GT(std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b), 30) << "the box is drawn over the city";
                } else {
                    EXPECT_GT(indexOf(layer), indexOf(cover));
                    // The cover is pure black and fills the screen, so a channel sum above 30 can
                    // only come from something drawn over it.
                    EXPECT_GT(b.r + b.g + b.b, 30) << "the box is drawn over the black cover that came after it";
                    cover->removeSelf();
                }
            }
        }
        runtime.advance(10);
    }
    ASSERT_EQ(shown.size(), 3u);
    const std::pair<std::string, std::string> texts[] = {
        {"First steps", "Win 10 battles."}, {"Card collector", "Upgrade a card."}, {"Battle hardened", "Dig 10 fields in the mine."}};
    for (std::size_t i = 0; i < shown.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(shown[i].prompt->getBox()->getTitle()->text, texts[i].first);
        EXPECT_EQ(shown[i].prompt->getBox()->getDescription()->text, texts[i].second);
        // 300 ms growth, 200 ms check pulse, 1000 ms check mark, 1200 ms hold, 300 ms shrink.
        EXPECT_NEAR(shown[i].until - shown[i].from, 3000, 100);
        EXPECT_TRUE(shown[i].prompt->isRemoved());
    }
    // An empty queue and an empty layer: nothing is left behind that would hold up the next
    // prompt.
    EXPECT_FALSE(queue->isShowingPrompt());
    EXPECT_EQ(layer->numChildren(), 0);
}

TEST_F(GameRoad, DecksWithIdZeroAreAddedOthersChangedAndTheServersDeckIsKept) {
    reachFirstScreen();
    auto decks = controller<game::controller::Decks>("decks");
    auto model = inventory()->decks;
    decks->startCreateDeck();
    EXPECT_TRUE(decks->hasUnsavedChanges());  // a new deck, before anything was chosen
    ASSERT_NE(model->edit, nullptr);
    EXPECT_EQ(model->edit->name.get(), "Deckname");
    // The working copy is filled directly, as the selection screens would do it. Card 8 goes in
    // twice, so a deck can hold the same card more than once.
    model->edit->setHero(inventory()->heroes->getHeroById(3));
    for (int id : {4, 8, 8}) model->edit->addCard(inventory()->cards->getCardById(id));
    decks->saveCurrentDeck();
    ASSERT_TRUE(pumpUntil([&] { return model->getCount() == 3; }));
    // A new deck is sent without an id. The server gives it one, and the deck in the list then
    // carries that id, 100.
    EXPECT_EQ(server->callsOf("Decks.add").back().request["params"], (json{{"deckName", "Deckname"}, {"heroId", 3}, {"cards", {4, 8, 8}}}));
    EXPECT_EQ(model->edit, nullptr);
    const auto added = model->list.get().at(3);
    EXPECT_EQ(added->id, 100);
    ASSERT_TRUE(pumpUntil([&] { return scene() == "game.deckmanager.overview"; })) << scene();
    std::shared_ptr<game::view::scene::deckmanager::Overview> overview;
    // The scene's name can change before its content is there, so the wait covers both the scene
    // object and its model.
    ASSERT_TRUE(pumpUntil([&] {
        overview = std::dynamic_pointer_cast<game::view::scene::deckmanager::Overview>(game()->view->getScene("deckmanager.overview"));
        return overview && overview->model;
    }));
    EXPECT_EQ(overview->model->id, 100);

    // Editing: the same cards in another order are no change, a swapped card is one.
    decks->startEditDeck(added);
    ASSERT_NE(model->edit, nullptr);
    EXPECT_FALSE(decks->hasUnsavedChanges());
    // Indexes count from 1. Removing the first of {4, 8, 8} and adding a 4 gives {8, 8, 4}: the
    // same cards in another order, so nothing is unsaved.
    model->edit->removeCardByIndex(1);
    model->edit->addCard(inventory()->cards->getCardById(4));
    EXPECT_EQ(model->edit->getCardIds(), (std::vector<std::int64_t>{8, 8, 4}));
    EXPECT_FALSE(decks->hasUnsavedChanges());
    // The first 8 makes way for a second 4, giving {8, 4, 4}. The number of cards is unchanged but
    // the cards are not, so now there is something to save.
    model->edit->removeCardByIndex(1);
    model->edit->addCard(inventory()->cards->getCardById(4));
    EXPECT_TRUE(decks->hasUnsavedChanges());
    decks->saveCurrentDeck();
    ASSERT_TRUE(pumpUntil([&] { return model->edit == nullptr && scene() == "game.deckmanager.overview"; }));
    EXPECT_EQ(server->callsOf("Decks.change").back().request["params"],
              (json{{"deckId", 100}, {"deckName", "Deckname"}, {"heroId", 3}, {"cards", {8, 4, 4}}}));
    // The saved deck keeps the order of the working copy and is not sorted.
    EXPECT_EQ(model->getDeckById(100)->getCardIds(), (std::vector<std::int64_t>{8, 4, 4}));

    // A refused save reaches the card selection and keeps the working copy.
    settle(3000);  // the card selection left behind is removed after its change
    decks->startEditDeck(model->getDeckById(100));
    ASSERT_TRUE(pumpUntil([&] { return scene() == "game.deckmanager.cardSelection"; })) << scene();
    for (int i = 0; i < 8; ++i) model->edit->addCard(inventory()->cards->getCardById(9));  // more than card 9 allows
    decks->saveCurrentDeck();
    auto selection =
        std::dynamic_pointer_cast<game::view::scene::deckmanager::CardSelection>(game()->view->getScene("deckmanager.cardSelection"));
    ASSERT_NE(selection, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return selection->getLastSaveFailure().has_value(); }));
    EXPECT_EQ(game::controller::firstErrorCode(*selection->getLastSaveFailure()), "invalid_deck");
    // The working copy must survive a refusal, or the player would lose the changes; the next save
    // below sends it again.
    EXPECT_NE(model->edit, nullptr);
    server->dropMethod("Decks.change");
    decks->saveCurrentDeck();
    // The refusal's failure is still stored, so the wait has to look for the new value and not
    // just for any failure. A lost connection arrives as a plain string in place of the server's
    // codes.
    ASSERT_TRUE(pumpUntil([&] { return selection->getLastSaveFailure() == json("Connection Error"); }));
    server->clearMethodControls();

    // Renaming to the same name still sends the change, then opens the deck management.
    const std::size_t changes = server->callsOf("Decks.change").size();
    decks->startRenameDeck(model->getDeckById(21));
    ASSERT_TRUE(pumpUntil([&] { return scene() == "game.deckmanager.nameInput"; })) << scene();
    auto input = std::dynamic_pointer_cast<game::view::scene::deckmanager::NameInput>(game()->view->getScene("deckmanager.nameInput"));
    ASSERT_TRUE(input && input->onContinue);
    // Confirms the name as it was filled in, without typing anything.
    input->onContinue();
    ASSERT_TRUE(pumpUntil([&] { return scene() == "game.selection.deckedit"; })) << scene();
    EXPECT_EQ(server->callsOf("Decks.change").size(), changes + 1);
    std::shared_ptr<game::view::scene::selection::Deckedit> hub;
    ASSERT_TRUE(pumpUntil([&] {
        hub = std::dynamic_pointer_cast<game::view::scene::selection::Deckedit>(game()->view->getScene("selection.deckedit"));
        return hub && hub->isInEditMode();
    }));

    decks->deleteDeck(100);
    // The deck leaves the client's list only some time after the call, so its absence is waited
    // for.
    ASSERT_TRUE(pumpUntil([&] { return model->getDeckById(100) == nullptr; }));
}

}  // namespace
