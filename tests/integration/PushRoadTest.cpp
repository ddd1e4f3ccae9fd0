// The game's push socket, PvP controller and network reactions against the devserver's push,
// combat and matchmaking servers over loopback, on the manual clock.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "CombatServer.h"
#include "GameWorld.h"
#include "HttpServer.h"
#include "PushServer.h"
#include "PvpServer.h"
#include "SocketServer.h"
#include "Startup.h"
#include "connection/Server.h"
#include "core/GlobalEvent.h"
#include "core/SuspendResumeHandler.h"
#include "core/application/view/Manager.h"
#include "game/Application.h"
#include "game/controller/Achievements.h"
#include "game/controller/Buildings.h"
#include "game/controller/Combat.h"
#include "game/controller/Network.h"
#include "game/controller/Push.h"
#include "game/controller/Pvp.h"
#include "game/model/Achievements.h"
#include "game/model/Campaign.h"
#include "game/model/Character.h"
#include "game/model/City.h"
#include "game/model/Combat.h"
#include "game/model/Events.h"
#include "game/model/Inventory.h"
#include "game/view/component/achievements/Overlay.h"
#include "game/view/component/achievements/reached/Prompt.h"
#include "game/model/Pvp.h"
#include "game/model/Taxes.h"
#include "game/view/overlay/player/PlayerLevelUpOverlay.h"
#include "game/view/scene/Combat.h"
#include "lobby/controller/Application.h"
#include "lobby/model/Service.h"
#include "support/ClientRoad.h"
#include "support/PushRoad.h"
#include "support/OtherPlayer.h"
#include "support/Pump.h"

namespace {

using nlohmann::json;

// Adds nothing to the support fixture of the same name but the name it passes on, so the server,
// sockets, session and helpers such as reachCity and pumpUntil that the tests use are inherited.
// The base has to be written with its namespace because inside this class the plain name means the
// class itself.
class PushRoad : public testsupport::PushRoad {
protected:
    PushRoad() : testsupport::PushRoad("push-road") {}
};

// Runs a table in which each case pairs a change on the server side with a check of the client
// model that should show it. The cases share one game, so each needs a model value that the others
// leave alone.
TEST_F(PushRoad, EachStateChangeOfTheDevserverReachesItsModel) {
    reachCity();
    auto& world = server->gameWorld();
    struct Case {
        const char* label;
        std::function<void()> change;
        std::function<bool()> arrived;
    };
    // In the taxes case the second argument, 900, is the one looked for, as the model's max.
    std::vector<Case> cases = {
        {"taxes", [&] { world.setTaxes(40, 900, 15); },
         [&] { return model<game::model::Taxes>("taxes")->max.get() == 900; }},
        {"server event", [&] { world.startServerEvent("seasonEnding", 0, 500, 0); },
         [&] { return model<game::model::Events>("events")->isActive("seasonEnding"); }},
        {"maintenance", [&] { push->pushAll("service", {{"preparationTime", 600}}); },
         [&] {
             // The model is fetched again on each poll, and a null model counts as not yet arrived
             // rather than crashing the check.
             auto service = core::lobbyApplication()->getModel<lobby::model::Service>("service");
             return service && service->preparationSeconds.get() == std::optional<std::int64_t>(600);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // A value that was already there would let the wait below succeed without any push, so its
        // absence is checked first.
        ASSERT_FALSE(c.arrived());
        c.change();
        EXPECT_TRUE(pumpUntil(c.arrived, 4000));
    }
}

// Plays the game twice: first with a port that can't be used, then with the normal configuration
// and pushed durations that don't fit the field. Both halves prove that something does not happen,
// so they wait a fixed time before looking.
TEST_F(PushRoad, NumbersOutOfRangeArriveAsNoValue) {
    // A push port far beyond any port: no connection is tried, the game opens all the same.
    server->rewriteMethod("Init.get", [](json& answer) { answer["result"]["config"]["push"]["port"] = 1e300; });
    // Taken before the client starts, so that an equal count afterwards means this start
    // authenticated nothing.
    const int authenticated = push->authentications();
    startClient();
    ASSERT_TRUE(pumpUntil([&] { return game() && game()->initialized && scene() == "game.city"; })) << scene();
    settle(300);
    EXPECT_EQ(push->authentications(), authenticated);
    EXPECT_FALSE(pushController()->isConnected);
    stopGame();
    // The rewritten port has to go before reachCity starts the game again, since the rest of the
    // test needs a working push socket.
    server->clearMethodControls();

    reachCity();
    auto service = core::lobbyApplication()->getModel<lobby::model::Service>("service");
    ASSERT_TRUE(service);
    // Two of the values are numbers far beyond a 64-bit integer (about 9.2e18 at most); the third
    // is a JSON string, not a number. All three have to end as an empty optional, not as a clamped
    // or wrapped number of seconds.
    for (const json& seconds : {json(1e300), json(-1e300), json("1e400")}) {
        SCOPED_TRACE(seconds.dump());
        push->pushAll("service", {{"preparationTime", seconds}});
        push->pushAll("serverEvent", {{"type", "seasonEnding"}, {"prependTimeLeft", 0}, {"timeLeft", seconds}, {"appendTimeLeft", 0}});
        // There is no change to wait for when the value is dropped, so a fixed time is given to
        // both pushes before the models are read.
        settle(300);
        EXPECT_EQ(service->preparationSeconds.get(), std::nullopt);
        EXPECT_FALSE(model<game::model::Events>("events")->isActive("seasonEnding"));
    }
}

// Ends the upgrade through the server's control instead of waiting for it. The push must move both
// records on by one: with a building at level 3, current becomes 4 and next becomes 5.
TEST_F(PushRoad, AFinishedBuildingUpgradeTakesBothLevels) {
    reachCity();
    auto city = model<game::model::City>("city");
    auto building = city->getBuilding(2);
    const double level = building->current.get().value("level", 0.0);
    // Printed if the upgrade never starts: it shows the refusal code, or "none" when no refusal
    // was reported.
    std::string refused = "none";
    game()->getController<game::controller::Buildings>("buildings")->startUpgrade(2, [&](const std::string& code) { refused = code; });
    // The upgrade must be seen running before it is finished. "Not running" is also the state at
    // the start, so without this step the wait for the end would pass at once.
    ASSERT_TRUE(pumpUntil([&] { return building->isUpgradeRunning(); })) << refused;
    server->gameWorld().finishBuildingUpgrades();
    ASSERT_TRUE(pumpUntil([&] { return !building->isUpgradeRunning(); }));
    EXPECT_EQ(building->current.get().value("level", 0.0), level + 1);
    // An assertion that stops the test, because the next line reads through the optional.
    ASSERT_TRUE(building->next.get().has_value());
    EXPECT_EQ(building->next.get()->value("level", 0.0), level + 2);
}

// No test control: the devserver ends the upgrade when its duration has passed on its own clock and
// pushes it. The client's countdown reaching 0 leaves the upgrade running: only the push ends it.
TEST_F(PushRoad, ABuildingUpgradeEndingByItsOwnTimeIsPushed) {
    // Shortens the upgrade before the client loads the city, so that client and server both work
    // with the short duration.
    server->gameWorld().edit([](json& s) { s["buildings"]["info"]["2"]["next"]["duration"] = 1; });
    reachCity();
    auto building = model<game::model::City>("city")->getBuilding(2);
    const double level = building->current.get().value("level", 0.0);
    std::string refused = "none";
    // Real time is measured here, not the game's manual clock, because the server times the
    // upgrade itself. The start is taken before the request, so the measured span can't come out
    // shorter than the upgrade.
    const auto started = std::chrono::steady_clock::now();
    game()->getController<game::controller::Buildings>("buildings")->startUpgrade(2, [&](const std::string& code) { refused = code; });
    ASSERT_TRUE(pumpUntil([&] { return building->isUpgradeRunning(); })) << refused;
    // Counted once the upgrade is running, so calls made while starting it are left out of the
    // check below.
    const std::size_t before = callCount();
    ASSERT_TRUE(pumpUntil([&] { return !building->isUpgradeRunning(); }, 5000));
    // The lower limit shows that the upgrade really ran its time and did not end at once; 900 ms
    // leaves some slack below a full second.
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(900));
    EXPECT_EQ(building->current.get().value("level", 0.0), level + 1);
    ASSERT_TRUE(building->next.get().has_value());
    EXPECT_EQ(building->next.get()->value("level", 0.0), level + 2);
    // No reload was sent, so the new levels checked above came with the push and not from fetching
    // the buildings again.
    EXPECT_TRUE(methodsSince(before, {"Buildings.get", "Init.get"}).empty());
    // The devserver's own state agrees: a new upgrade may start.
    EXPECT_FALSE(server->gameWorld().snapshotOf(session)["buildings"]["progress"].contains("id"));
}

// Follows one level-up from the grant to the overlay. With 80 of 200 points, 150 more make 230;
// the level takes 200 of them, so the character ends at level 7 with 30.
TEST_F(PushRoad, ALevelUpQueuesItsRewardsRaisesTheCardLevelAndReloadsThreeAreas) {
    reachCity();
    auto character = model<game::model::Character>("character");
    const double maxCardLevel = character->getMaxCardLevel();
    const std::size_t before = callCount();
    server->gameWorld().grantXp(150);  // 80 of 200 before: one level
    ASSERT_TRUE(pumpUntil([&] { return game()->view->getOverlayManager()->hasQueuedOverlay("player.PlayerLevelUpOverlay"); }));
    EXPECT_EQ(character->getMaxCardLevel(), maxCardLevel + 1);
    const std::vector<std::string> reloads = {"Heroes.get", "Character.get", "Resources.get"};
    // Waits for at least three calls and then compares the whole list, so a wrong order fails, and
    // so does a repeated call that has been sent by then.
    ASSERT_TRUE(pumpUntil([&] { return methodsSince(before, reloads).size() >= 3; }));
    // In that order, by the order the client sent them.
    EXPECT_EQ(methodsSince(before, reloads), reloads);
    // The reload calls have been sent at this point but not necessarily answered, so the new level
    // needs a wait of its own.
    ASSERT_TRUE(pumpUntil([&] { return character->level.get() == 7; }));
    EXPECT_EQ(character->xp.get(), 30);
    // The three answers come back on their own connections, in any order.
    auto gold = [&] { return model<game::model::Inventory>("inventory")->resources->gold.get(); };
    EXPECT_TRUE(pumpUntil([&] { return gold() == 2600; })) << gold();
    // The queued overlay gets the level and the rewards without the one of amount 0.
    ASSERT_TRUE(game()->view->showQueuedOverlay("player.PlayerLevelUpOverlay"));
    std::shared_ptr<game::view::overlay::player::PlayerLevelUpOverlay> overlay;
    // The overlay may take some frames to become the current one. The cast is kept in the outer
    // variable, so leaving the loop also proves that it has the expected type.
    ASSERT_TRUE(pumpUntil([&] {
        overlay = std::dynamic_pointer_cast<game::view::overlay::player::PlayerLevelUpOverlay>(game()->view->getCurrentOverlay());
        return overlay != nullptr;
    }));
    const json params = overlay->getParams();
    EXPECT_EQ(params.value("playerLevel", json()), json(7));
    // Collected in a set because the order of the rewards doesn't matter here; a reward of amount
    // 0 would show up as an extra name.
    std::set<std::string> names;
    for (const auto& r : params.value("rewards", json::array())) names.insert(r.value("name", ""));
    EXPECT_EQ(names, (std::set<std::string>{"gold", "maxCardLevel"}));
}

// Plays the same counter change with the flag on and then off. With it on, the step completes, a
// prompt appears and the counter reads 10; with it off, the counter stays at 6 and no prompt
// comes.
TEST_F(PushRoad, AchievementUpdatesFollowTheBuildsAchievementsFlag) {
    for (const bool flag : {true, false}) {
        SCOPED_TRACE(flag);
        // Set before reachCity so that the client starts with the value under test.
        config.achievements = flag;
        reachCity();
        auto achievements = model<game::model::Achievements>("achievements");
        auto prompts = game()->getController<game::controller::Achievements>("achievements");
        ASSERT_FALSE(prompts->isShowingPrompt());
        // Achievement 2's ongoing step needs 10.
        auto step = achievements->getOngoingById(2).step;
        ASSERT_NE(step, nullptr);
        server->gameWorld().setAchievementCounter(2, 10);
        // A second update after it, so that the first one has surely been handled.
        server->gameWorld().startServerEvent("seasonEnding", 0, 500, 0);
        // This matters most with the flag off: the achievement then stays as it was, so there is
        // nothing of its own to wait for.
        ASSERT_TRUE(pumpUntil([&] { return model<game::model::Events>("events")->isActive("seasonEnding"); }));
        EXPECT_EQ(step->completed.get(), flag);
        // The prompt may already be on screen or still be waiting its turn; either counts as
        // announced.
        EXPECT_EQ(prompts->isShowingPrompt() || prompts->queuedPrompts() > 0, flag);
        EXPECT_EQ(achievements->getById(2)->objectiveCounterCurrent.get(), flag ? 10 : 6);
        stopGame();
        // The character keeps its state on the server: the next case plays another one.
        writeIdentifier("device-p2");
        // The account for the identifier just written has to exist before the next pass starts the
        // client.
        server->lobby().addAccount("device-p2", {{9, "Cid", "de", 696}});
    }
}

// Reaches two steps back to back and records when each prompt comes and goes, using the polling
// function as a sampler on the game's clock.
TEST_F(PushRoad, TwoStepsReachedTogetherShowTwoPromptsOneAfterTheOther) {
    reachCity();
    auto layer = game()->achievementOverlay;
    ASSERT_NE(layer, nullptr);
    // Achievement 2's ongoing step needs 10, achievement 4's second step 20.
    server->gameWorld().setAchievementCounter(2, 10);
    server->gameWorld().setAchievementCounter(4, 20);
    // Holds one prompt with its first and last moment in milliseconds of the runtime clock; an
    // until of -1 means it is still on screen. Keeping the pointer lets the texts be read after
    // the prompt has gone.
    struct Shown {
        std::shared_ptr<game::view::component::achievements::reached::Prompt> prompt;
        double from = 0, until = -1;
    };
    std::vector<Shown> shown;
    auto& runtime = engine->runtime();
    ASSERT_TRUE(pumpUntil([&] {
        auto prompt = layer->getPrompt();
        // The old entry has to be closed before a new one is added, because back() would then mean
        // the new prompt. If one replaces the other at 3000, the first gets until 3000 and the
        // second from 3000 in the same call.
        if (!shown.empty() && shown.back().until < 0 && shown.back().prompt != prompt) shown.back().until = runtime.nowMs();
        if (prompt && (shown.empty() || shown.back().prompt != prompt)) shown.push_back({prompt, runtime.nowMs()});
        EXPECT_LE(layer->numChildren(), 1) << "never two prompts together";
        return shown.size() == 2 && shown.back().until >= 0;
    }, 20000));
    // Each shows for 3000 ms; the second follows the first at once.
    EXPECT_NEAR(shown[0].until - shown[0].from, 3000, 50);
    // Measured from start to start, so a pause between the prompts would show here. The 50 ms
    // allow for times that are only read when the loop polls.
    EXPECT_NEAR(shown[1].from - shown[0].from, 3000, 50);
    EXPECT_NEAR(shown[1].until - shown[1].from, 3000, 50);
    // The prompts come in the order in which the counters were set: achievement 2 first, then 4.
    EXPECT_EQ(shown[0].prompt->getBox()->getTitle()->text, "Card collector");
    EXPECT_EQ(shown[1].prompt->getBox()->getTitle()->text, "Collector");
    EXPECT_EQ(shown[1].prompt->getBox()->getDescription()->text, "Open 20 boosters.");
    auto achievements = model<game::model::Achievements>("achievements");
    EXPECT_TRUE(achievements->getById(4)->getStep(2)->completed.get());
    EXPECT_EQ(achievements->getById(4)->objectiveCounterCurrent.get(), 20);
}

TEST_F(PushRoad, AResumeReconnectsThePushSocketAndAsksForTheQueueHealthAtOnce) {
    reachCity();
    // Counts the requests that reached the server, so the checks below don't depend on what the
    // client believes it sent.
    auto health = [&] { return server->callsOf("Pvp.getQueueHealth").size(); };
    ASSERT_TRUE(pumpUntil([&] { return model<game::model::Pvp>("pvp")->isQueueHealthy.get(); }));
    EXPECT_EQ(health(), 1u);
    EXPECT_EQ(model<game::model::Pvp>("pvp")->estimatedWaitingTime.get(), 20);
    // Every 30 s on the manual clock.
    engine->runtime().advance(29000);
    settle(100);
    EXPECT_EQ(health(), 1u);
    engine->runtime().advance(1000);
    EXPECT_TRUE(pumpUntil([&] { return health() == 2; }));

    // A short suspend: the push socket closes; the resume reconnects and authenticates again.
    core::suspendResumeHandler()->onSuspend();
    // The flag is already false when onSuspend returns, with no pumping in between; the server
    // notices the closed socket only later, hence the wait that follows.
    EXPECT_FALSE(pushController()->isConnected);
    EXPECT_TRUE(pumpUntil([&] { return pushSocket.openConnections() == 0; }));
    engine->runtime().advance(60000);  // no poll while suspended
    settle(100);
    // The 60000 ms cover two polling intervals, so a timer still running would have brought the
    // count to 4.
    EXPECT_EQ(health(), 2u);
    core::suspendResumeHandler()->onResume();
    // The first authentication belongs to reachCity, the second to the resume.
    EXPECT_TRUE(pumpUntil([&] { return push->authentications() == 2 && pushController()->isConnected; }));
    EXPECT_TRUE(pumpUntil([&] { return health() == 3; }));
}

// Cuts the connection from the server's side twice, to show that a connection which was itself a
// reconnection recovers as well.
TEST_F(PushRoad, AfterTheServerClosesThePushSocketTheReconnectionAuthenticatesAndEventsArriveAgain) {
    reachCity();
    auto taxes = model<game::model::Taxes>("taxes");
    for (const int round : {1, 2}) {
        SCOPED_TRACE(round);
        pushSocket.closeConnections();
        // The first connection counts too, so round 1 expects 2 accepted connections and round 2
        // expects 3; the same holds for the authentications.
        ASSERT_TRUE(pumpUntil([&] { return pushSocket.acceptedConnections() == 1 + round; }));
        ASSERT_TRUE(pumpUntil([&] { return push->authentications() == 1 + round; }));
        EXPECT_EQ(push->authenticatedSessions().count(session), 1u);
        // The devserver routes by the session of the connection's last request: only an
        // authenticated connection is told.
        const int max = 900 + round;
        server->gameWorld().setTaxes(40, max, 15);
        EXPECT_TRUE(pumpUntil([&] { return taxes->max.get() == max; }, 4000));
        EXPECT_TRUE(pushController()->isConnected);
    }
}

// Walks the search through its states: "LevelMatching" is offered and accepted, then "AI" is
// offered and accepted, then the combat is joined and the state is back at "None".
TEST_F(PushRoad, AWaitingPlayerIsOfferedALevelMatchThenTheComputerWhoseCombatStartsByPush) {
    reachCity();
    auto pvpModel = model<game::model::Pvp>("pvp");
    auto pvpController = game()->getController<game::controller::Pvp>("pvp");
    bool found = false;
    connection::CallOptions find;
    find.onSuccess = [&](const json&) { found = true; };
    // Sent straight over the game connection and not through the PvP controller, so the test
    // itself learns of the success through its callback.
    connection::game().call("Pvp.findOpponent", std::move(find));
    ASSERT_TRUE(pumpUntil([&] { return found; }));
    ASSERT_TRUE(pumpUntil([&] { return pvpModel->state.get() == std::optional<std::string>("LevelMatching"); }));
    pvpController->acceptLevelMatching();
    // Read without pumping first: the flag is set by the accept call itself, before any answer can
    // have arrived.
    EXPECT_TRUE(pvpModel->isMatchingLevel.get());
    ASSERT_TRUE(pumpUntil([&] { return pvpModel->state.get() == std::optional<std::string>("AI"); }));
    EXPECT_TRUE(pumpUntil([&] { return server->callsOf("Pvp.acceptLevelMatching").size() == 1; }));
    // Gives the answer time to come in, because a wrongly cleared flag would show only after it.
    // The next test covers the refusal, which does clear it.
    settle(1000);
    EXPECT_TRUE(pvpModel->isMatchingLevel.get()) << "accepted: stays set";
    pvpController->acceptAIMatching();
    auto combatController = game()->getController<game::controller::Combat>("combat");
    ASSERT_TRUE(pumpUntil([&] { return combatController->joined().has_value(); }));
    EXPECT_EQ(*combatController->joined(), (game::controller::Combat::SocketAddress{"127.0.0.1", combatSocket.port()}));
    EXPECT_EQ(pvpModel->state.get(), std::optional<std::string>("None"));
}

TEST_F(PushRoad, ARefusedLevelMatchClearsTheFlagAndFriendlyRefusalsReportTheirCodes) {
    reachCity();
    auto pvpModel = model<game::model::Pvp>("pvp");
    auto pvpController = game()->getController<game::controller::Pvp>("pvp");
    pvpController->acceptLevelMatching();  // nothing offered: refused
    EXPECT_TRUE(pvpModel->isMatchingLevel.get());
    EXPECT_TRUE(pumpUntil([&] { return !pvpModel->isMatchingLevel.get(); }));
    struct Case {
        std::string opponent;
        std::vector<std::string> codes;
    };
    // An empty name and an unknown name are refused with different codes.
    for (const auto& c : {Case{"", {"opponent_missing"}}, Case{"Nobody", {"opponent_not_found"}}}) {
        SCOPED_TRACE(c.opponent);
        // Stays empty until the callback runs, which keeps "no answer yet" apart from an answer
        // with an empty list of codes.
        std::optional<std::vector<std::string>> codes;
        pvpController->requestFriendlyMatch(c.opponent, 21, [&](const std::vector<std::string>& got) { codes = got; });
        ASSERT_TRUE(pumpUntil([&] { return codes.has_value(); }));
        EXPECT_EQ(*codes, c.codes);
    }
    const auto sent = server->callsOf("Pvp.startFriendly");
    // Both attempts reached the server, so the client doesn't hold back the one with the empty
    // name. The count must hold before the second entry is read.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].request["params"], (json{{"opponent", "Nobody"}, {"deckId", 21}}));
    pvpController->cancelFriendly();
    EXPECT_TRUE(pumpUntil([&] { return server->callsOf("Pvp.cancelFriendly").size() == 1; }));
}

TEST_F(PushRoad, APushedResultSetsRatingXpGoldAndProgressOnceAndWaitsForTheCombatsEnd) {
    reachCity();
    // The result lives in the single Combat instance, which outlasts a test, so it is emptied
    // before and after use.
    game::model::Combat::instance().getCombatResult().clear();
    auto character = model<game::model::Character>("character");
    auto gold = [&] { return model<game::model::Inventory>("inventory")->resources->gold.get(); };
    // The "result" of a reward is the new total, not an increase: gold is expected to be exactly
    // 2700 afterwards, and rating 1300.
    const json result = {
        {"rewards", json::array({{{"name", "rating"}, {"result", 1300}},
                                 {{"name", "xp"}, {"result", 20}, {"newLevel", 7}, {"xpNext", 260}},
                                 {{"name", "gold"}, {"result", 2700}}})},
        {"stats", {{"combat", {{"turns", 9}, {"length", 300}}}, {"character", json::object()}, {"opponent", json::object()}}},
        {"campaign", {{"starsAwarded", 2}, {"newProgress", json::array({{{"id", 0}, {"finishedDifficulty", "hard"}, {"finishedBattle", 4}, {"battles", json::object()}},
                                                                         {{"id", 1}, {"finishedDifficulty", "easy"}, {"finishedBattle", 3}, {"battles", json::object()}}})}}}};
    push->pushTo(session, "combatResult", result);
    ASSERT_TRUE(pumpUntil([&] { return character->rating.get() == 1300; }));
    EXPECT_EQ(character->level.get(), 7);
    EXPECT_EQ(character->xp.get(), 20);
    EXPECT_EQ(character->xpMax.get(), 260);
    EXPECT_EQ(gold(), 2700);
    EXPECT_TRUE(game::model::Combat::instance().getCombatResult().hasResultData());
    // Before the combat's own end nothing is queued.
    EXPECT_FALSE(game()->view->getOverlayManager()->hasQueuedOverlay("combat.Result"));
    // The same result again, and one without rating or gold, change nothing more.
    model<game::model::Inventory>("inventory")->resources->updateResources(json{{"gold", 5}});
    push->pushTo(session, "combatResult", result);
    push->pushTo(session, "combatResult", {{"rewards", json::array({{{"name", "xp"}, {"result", 1}, {"newLevel", 1}, {"xpNext", 2}}})}});
    server->gameWorld().setTaxes(1, 2, 3);
    // The tax push was sent last, so its arrival serves as the sign that the two results before it
    // have been dealt with; ignored pushes leave no trace of their own to wait for.
    ASSERT_TRUE(pumpUntil([&] { return model<game::model::Taxes>("taxes")->max.get() == 2; }));
    EXPECT_EQ(gold(), 5);
    EXPECT_EQ(character->level.get(), 7);
    // The combat's end completes the record: the result is then whole.
    game::model::Combat::instance().getCombatResult().initWithWinnerId(1);
    EXPECT_TRUE(game::model::Combat::instance().getCombatResult().isInitialized());
    game::model::Combat::instance().getCombatResult().clear();
}

TEST_F(PushRoad, ResultRewardsThatAreAbsentLeaveTheirValuesAlone) {
    reachCity();
    game::model::Combat::instance().getCombatResult().clear();
    auto character = model<game::model::Character>("character");
    push->pushTo(session, "combatResult", {{"rewards", json::array({{{"name", "xp"}, {"result", 90}, {"newLevel", 6}, {"xpNext", 200}}})}});
    // The experience is the reward to wait for. Once it has arrived, the rating and gold missing
    // from the same push must still hold their starting values.
    ASSERT_TRUE(pumpUntil([&] { return character->xp.get() == 90; }));
    EXPECT_EQ(character->rating.get(), 1250);
    EXPECT_EQ(model<game::model::Inventory>("inventory")->resources->gold.get(), 2500);
    game::model::Combat::instance().getCombatResult().clear();
}

TEST_F(PushRoad, TheCombatSocketsReconnectShowsTheBoxUntilReconnectedAndItsEndTheNoConnectionScreen) {
    reachCity();
    auto network = game()->getController<game::controller::Network>("network");
    // Turns "no overlay" into an empty name, so both cases can be compared as plain strings.
    auto overlayName = [&] { return game()->view->getOverlayManager()->getCurrentOverlayName().value_or(""); };
    bool connected = false;
    // Opens the combat socket directly, with no match behind it, since the test needs just a live
    // connection for the network controller to watch.
    connection::combat().connect(session, "127.0.0.1", combatSocket.port(), [&] { connected = true; });
    ASSERT_TRUE(pumpUntil([&] { return connected; }));
    network->setCombatServer(connection::combat());

    // A push reconnect shows the warning dot only.
    pushSocket.closeConnections();
    ASSERT_TRUE(pumpUntil([&] { return network->getWarningDot() != nullptr; }));
    EXPECT_EQ(overlayName(), "");
    EXPECT_FALSE(network->isReconnecting());
    // The push socket must be back before the combat socket is cut, so that the two reconnections
    // don't overlap.
    ASSERT_TRUE(pumpUntil([&] { return pushSocket.openConnections() == 1; }));

    // The combat socket closed by the server: the box while the socket layer reconnects, closed
    // once it is back (both may come within one frame).
    std::vector<std::string> closed;
    // Listens for the closing event because the box can open and close between two polls and would
    // then never be seen as the current overlay. A name that isn't a string is stored as its JSON
    // text, so the comparison fails with something readable.
    auto stopListening = core::globalEvent().addListener("OverlayClosing", [&](const auto&, const json& name) {
        closed.push_back(name.is_string() ? name.get<std::string>() : name.dump());
    });
    combatSocket.closeConnections();
    ASSERT_TRUE(pumpUntil([&] { return !closed.empty(); }));
    // Stopped here so that later closings aren't collected, and so that the listener doesn't
    // outlive the local list it refers to.
    stopListening();
    EXPECT_EQ(closed, std::vector<std::string>{game::controller::Network::RECONNECTING_OVERLAY});
    EXPECT_FALSE(network->isReconnecting());
    settleSockets(6000);
    EXPECT_EQ(overlayName(), "");

    // A "reconnected" without a combat reconnect before it hides nothing.
    game()->view->showOverlay("general.Question", {.params = {{"text", "kept"}}});
    settle(3000);
    pushSocket.closeConnections();
    ASSERT_TRUE(pumpUntil([&] { return pushSocket.openConnections() == 1; }));
    settleSockets(6000);
    // The question is still open after a push reconnection, so that reconnection closes no overlay
    // it didn't cause.
    EXPECT_EQ(overlayName(), "general.Question");

    // The socket layer gives up: the no-connection screen, once.
    EXPECT_FALSE(lobby::controller::Application::isNoConnectionScreenShown());
    // Stops the server itself and doesn't merely cut its connections, so the reconnection attempts
    // fail until the socket layer gives up.
    combatSocket.stop();
    ASSERT_TRUE(pumpUntil([&] { return lobby::controller::Application::isNoConnectionScreenShown(); }, 10000));
    auto screen = lobby::controller::Application::getNoConnectionScreen();
    settle(3000);
    // Getting the same object after three more seconds shows that the screen was not built a
    // second time.
    EXPECT_EQ(lobby::controller::Application::getNoConnectionScreen(), screen);
}

TEST_F(PushRoad, AnUnacknowledgedRequestShowsTheWarningDotWhichFadesAway) {
    reachCity();
    auto network = game()->getController<game::controller::Network>("network");
    // A dot left over from starting the game would spoil the check for its absence below, so the
    // test waits until there is none.
    ASSERT_TRUE(pumpUntil([&] { return network->getWarningDot() == nullptr; }));
    pushSocket.withholdAcknowledgements(true);
    connection::push().call("authenticate");
    // Stops 100 ms short of the resend: 1900 and the following 100 make the 2000 ms after which
    // the dot is expected.
    engine->runtime().advance(1900);
    EXPECT_EQ(network->getWarningDot(), nullptr);
    engine->runtime().advance(100);  // resent: "timeout"
    ASSERT_TRUE(pumpUntil([&] { return network->getWarningDot() != nullptr; }));
    pushSocket.withholdAcknowledgements(false);
    pushSocket.acknowledge(pushSocket.requestIdsOf("authenticate").back());
    // The request has to be settled before the fade is timed, since another resend could disturb
    // the dot.
    ASSERT_TRUE(pumpUntil([&] { return !connection::push().outstandingId(); }, 4000, 1));
    auto dot = network->getWarningDot();
    EXPECT_EQ(dot->x, 0);
    EXPECT_EQ(dot->y, 0);
    // The dot is still fully visible after 250 ms; 2100 ms later, 2350 in all, it must be gone
    // from both the screen and the controller.
    engine->runtime().advance(250);
    EXPECT_DOUBLE_EQ(dot->alpha, 1);
    engine->runtime().advance(2100);
    EXPECT_TRUE(dot->isRemoved());
    EXPECT_EQ(network->getWarningDot(), nullptr);
}

// Plays a whole match with a scripted second player. The client searches first and waits, the
// rival's search completes the pair, both join the same combat server, and the rival's giving up
// makes the client the winner.
TEST_F(PushRoad, TwoPlayersMatchedByTheServerMeetInOneCombatStartedAndEndedByPush) {
    reachCity();
    auto combatController = game()->getController<game::controller::Combat>("combat");
    auto& combatModel = game::model::Combat::instance();
    combatModel.getCombatResult().clear();
    testsupport::OtherPlayer rival{"rival-session"};
    // Run while waiting for the rival's messages, so that the client and its sockets keep moving
    // meanwhile.
    auto step = [&] { settle(50); };

    combatController->startPvp(22);
    engine->runtime().advance(1000);
    ASSERT_TRUE(pumpUntil([&] { return combatController->isInQueue(); }));
    // The queue goes from 1 to 0 when the rival searches, which shows that the two were paired
    // with each other and the rival was not queued as well.
    EXPECT_EQ(pvp->queued(), 1);
    // The rival's search meets the waiting player; "startCombat" comes over the push socket.
    EXPECT_EQ(rival.call(*server, "Pvp.findOpponent", {{"deckId", 4}}).value("success", false), true);
    EXPECT_EQ(pvp->queued(), 0);
    ASSERT_TRUE(pumpUntil([&] { return combatController->joined().has_value(); }));
    EXPECT_EQ(combatController->joined()->port, combatSocket.port());
    // Both conditions are needed: the model must have its own player, and the connection must be
    // up, before the rival joins.
    ASSERT_TRUE(pumpUntil([&] { return combatModel.self != nullptr && combatController->isCombatConnected(); }, 8000));
    rival.connect(combatSocket.port());
    rival.send("get");
    ASSERT_TRUE(rival.awaits(R"("characterNr":"2")", step)) << rival.received;
    EXPECT_EQ(combatModel.viewerGroup, "1") << "the first searcher is side 1";

    // The combat screen plays its opening; then the rival gives up: "EndCombat" on the combat
    // socket and "combatResult" by push end the combat once.
    ASSERT_TRUE(pumpUntil([&] { return scene() == "game.combat"; }));
    auto combatScene = std::dynamic_pointer_cast<game::view::scene::Combat>(game()->view->getScene("combat"));
    ASSERT_NE(combatScene, nullptr);
    // The rival may not quit before the opening has finished, because the test is about a combat
    // that ends while its screen is open.
    ASSERT_TRUE(pumpUntil([&] { return combatScene->isOpened(); }, 8000));
    rival.send("quit");
    ASSERT_TRUE(pumpUntil([&] { return combatModel.getCombatResult().isInitialized(); }, 8000));
    EXPECT_TRUE(combatModel.getCombatResult().isWon());
    // The result overlay may still be queued or already be showing by the time of the check, so
    // either is accepted.
    EXPECT_TRUE(pumpUntil([&] { return game()->view->getOverlayManager()->hasQueuedOverlay("combat.Result") ||
                                       game()->view->getOverlayManager()->getCurrentOverlayName() == std::optional<std::string>("combat.Result"); }))
        << scene();
    combatModel.getCombatResult().clear();

    combatModel.getCombatResult().clear();
}

}  // namespace
