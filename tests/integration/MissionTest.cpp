// The mission overlay against the devserver's game endpoint on the manual clock: battle-set data
// fetched before the content builds, the start of a campaign fight with the selected deck, a
// refused start, the tutorial set that cannot be closed, a failed fetch there, and an answer that
// arrives after the overlay closed.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <filesystem>

#include "GameWorld.h"
#include "HttpServer.h"
#include "core/application/view/Manager.h"
#include "game/Application.h"
#include "game/controller/Input.h"
#include "game/controller/Tutorial.h"
#include "game/model/Campaign.h"
#include "game/model/Inventory.h"
#include "game/model/inventory/Decks.h"
#include "game/view/component/pageview/item/Deck.h"
#include "game/view/overlay/campaign/Mission.h"
#include "game/view/overlay/character/Detail.h"
#include "game/view/overlay/general/Error.h"
#include "game/view/scene/campaign/World.h"
#include "support/ClientRoad.h"
#include "support/DevSceneShot.h"
#include "support/GlContext.h"

namespace {

using game::view::overlay::campaign::Mission;
using nlohmann::json;

// Battle n of a set: three difficulties, the first `completed` of them completed.
json battle(int set, int n, int completed, bool reduced = false) {
    json b = json::object();
    const char* names[] = {"easy", "medium", "hard"};
    // The first `completed` entries count as won: with completed = 1 easy is true, medium and hard
    // false. Rewards and level grow with d while the opponent's id stays the same, so battle(1, 2,
    // 0) gives npc 212 at levels 3, 4 and 5 with 250, 500 and 750 gold.
    for (int d = 0; d < 3; ++d)
        b[names[d]] = {{"completed", d < completed},
                       {"rewards", {{"gold", 250 * (d + 1)}, {"xp", 1000 * (d + 1)}, {"reduced", reduced}}},
                       {"npc", {{"id", 200 + set * 10 + n}, {"level", set + n + d}}}};
    return b;
}

// Fixture that gives each test a server whose account owns campaign set 1, half open. A test edits
// the server's world first, since the client takes its state from there when it starts, then calls
// reachFirstScreen, changes client models or server answers if it needs to, and opens the overlay.
// The server outlives stopClient, so a test can start a second client on the same world.
class MissionRoad : public testsupport::ClientRoad {
protected:
    MissionRoad() : ClientRoad("mission-road") {}
    void SetUp() override {
        ClientRoad::SetUp();
        // The same identifier must be given to addAccount below, as it ties the client to the
        // character prepared there.
        writeIdentifier("device-m");
        startServer();
        server->lobby().addAccount("device-m", {{8, "Bea", "de", 696}});
        server->gameWorld().setCombatSocket("127.0.0.1", 4711);
        server->gameWorld().edit([](json& s) {
            // finishedBattle has to agree with the battles built below: battle 1 has one
            // difficulty completed, battles 2 to 4 have none, so battle 2 is the next one to play.
            json set1 = {{"id", 1}, {"finishedDifficulty", "none"}, {"finishedBattle", 1}, {"battles", json::object()}};
            for (int n = 1; n <= 4; ++n) set1["battles"][std::to_string(n)] = battle(1, n, n == 1 ? 1 : 0);
            // `battlesets` is a JSON array whose position equals the set's id here; an integer
            // index on a JSON object would throw. Battles, in contrast, are keyed by strings.
            s["campaign"]["battlesets"][1] = set1;
        });
    }
    void reachFirstScreen() {
        startClient();
        // Waits for the first scene after "game.main", whichever it is. game() is tested first
        // because the application may not exist yet while the client starts. The scene's name is
        // printed on failure.
        ASSERT_TRUE(pumpUntil([&] { return game() && game()->initialized && scene() != "game.main"; })) << scene();
    }
    // The cast is unchecked but passes a null pointer through, which the null test in
    // reachFirstScreen relies on.
    std::shared_ptr<game::Application> game() const { return std::static_pointer_cast<game::Application>(core::gameApplication()); }
    std::shared_ptr<game::model::Campaign> campaign() const { return game()->getModel<game::model::Campaign>("campaign"); }
    // Drops the client's battles of a set, as a snapshot without them would.
    void forgetBattles(int id, std::string finishedDifficulty = "none", int finished = 1) {
        // The new set carries no `battles` key, so the overlay has to ask the server, whose own
        // set is untouched. The defaults match the progress seeded in SetUp; a different value
        // would make client and server disagree. Needs a running game, so call it after
        // reachFirstScreen.
        campaign()->battleSets.insert(std::make_shared<game::model::campaign::Battleset>(
                                          json{{"id", id}, {"finishedDifficulty", finishedDifficulty}, {"finishedBattle", finished}}),
                                      id);
    }
    // Returns null when the mission does not become the current overlay, so callers assert on the
    // result. Tests that need the time before the content is built, or a fetch that fails, call
    // showOverlay themselves.
    std::shared_ptr<Mission> open(json params) {
        core::application::layer::OverlayOptions o;
        o.params = std::move(params);
        game()->view->showOverlay("campaign.Mission", o);
        pumpUntil([&] { return std::dynamic_pointer_cast<Mission>(game()->view->getCurrentOverlay()) != nullptr; });
        auto mission = std::dynamic_pointer_cast<Mission>(game()->view->getCurrentOverlay());
        // The content appears after the battle data is there. The outcome of this wait is dropped
        // on purpose of the return type: a non-null mission may still have no battle selection,
        // which the caller has to check.
        if (mission) pumpUntil([&] { return mission->getBattleSelection() != nullptr; }, 3000);
        return mission;
    }
};

TEST_F(MissionRoad, MissingBattleDataIsFetchedFirstAndTheStartSendsTheSelection) {
    reachFirstScreen();
    forgetBattles(1);
    // Calls are compared with this count, so fetches made during start-up do not matter and a
    // second fetch by the overlay would fail the test.
    const std::size_t before = server->callsOf("Campaign.getBattlesetData").size();
    auto mission = open({{"battleSetId", 1}});
    ASSERT_NE(mission, nullptr);
    ASSERT_EQ(server->callsOf("Campaign.getBattlesetData").size(), before + 1);
    EXPECT_EQ(lastParams("Campaign.getBattlesetData"), (json{{"battlesetId", 1}}));
    ASSERT_NE(mission->getBattleSelection(), nullptr);
    // One battle finished: battle 2 with its latest unlocked difficulty, "easy".
    EXPECT_EQ(mission->getSelectedBattle(), 2);
    // Difficulties count from 1 here: 1 is easy, 2 is medium, while the server's data and the
    // start request use the names.
    EXPECT_EQ(mission->getSelectedDifficulty(), 1);
    ASSERT_NE(mission->getAttackButton(), nullptr);
    ASSERT_NE(mission->getCloseButton(), nullptr);
    ASSERT_NE(mission->getInfoButton(), nullptr);
    EXPECT_NE(mission->getDeckEditButton(), nullptr);
    // Battle 1 has easy completed: picking it preselects medium.
    mission->selectBattle(1);
    EXPECT_EQ(mission->getSelectedDifficulty(), 2);
    EXPECT_EQ(mission->getBigBattleButton()->getIconName(), "medium");
    mission->getAttackButton()->triggerPressEvent();
    // Checked before any pumping, so the pending state has to be set by the press itself and not
    // by the server's answer.
    EXPECT_TRUE(mission->isStartPending());
    ASSERT_TRUE(pumpUntil([&] { return !server->callsOf("Pve.startFightCampaign").empty(); }));
    auto deck = game()->getModel<game::model::Inventory>("inventory")->decks->getSelectedDeck("PvE");
    ASSERT_NE(deck, nullptr);
    // Whole-object comparison: an extra or missing parameter fails as well. battleId is the picked
    // 1, not the preselected 2, and the difficulty travels as a name.
    EXPECT_EQ(lastParams("Pve.startFightCampaign"),
              (json{{"deckId", deck->id}, {"battlesetId", 1}, {"battleId", 1}, {"difficulty", "medium"}}));
    stopClient();
}

TEST_F(MissionRoad, ARefusedStartKeepsTheOverlayAndShowsTheError) {
    reachFirstScreen();
    // Refused before the press, so the start request of this test meets the error.
    server->refuseMethod("Pve.startFightCampaign", {"not_enough_energy"});
    auto mission = open({{"battleSetId", 1}});
    ASSERT_NE(mission, nullptr);
    ASSERT_NE(mission->getAttackButton(), nullptr);
    mission->getAttackButton()->triggerPressEvent();
    ASSERT_TRUE(pumpUntil([&] { return std::dynamic_pointer_cast<game::view::overlay::general::Error>(game()->view->getCurrentOverlay()) != nullptr; }));
    // Gives a delayed removal of the mission time to happen; without it the checks below could
    // pass too early.
    settle(3000);
    EXPECT_FALSE(mission->isRemoved());
    // After the refusal the start is no longer pending and the button is active again, so the
    // player can try once more from the same overlay.
    EXPECT_FALSE(mission->isStartPending());
    ASSERT_NE(mission->getAttackButton(), nullptr);
    EXPECT_TRUE(mission->getAttackButton()->isActive());
    EXPECT_EQ(mission->getBattleSetId(), 1);
    stopClient();
}

TEST_F(MissionRoad, TheUnfinishedTutorialSetCannotBeClosed) {
    // Edited before the client starts, so its first snapshot already holds set 0 as unfinished
    // with battle 1 won. That is why battle 2 on easy is expected below.
    server->gameWorld().edit([](json& s) {
        s["campaign"]["battlesets"][0]["finishedDifficulty"] = "none";
        s["campaign"]["battlesets"][0]["finishedBattle"] = 1;
    });
    reachFirstScreen();
    auto mission = open({{"battleSetId", 0}});
    ASSERT_NE(mission, nullptr);
    EXPECT_EQ(mission->getSelectedBattle(), 2);
    EXPECT_EQ(mission->getSelectedDifficulty(), 1);
    ASSERT_NE(mission->getSelectedDeckName(), nullptr);
    EXPECT_EQ(mission->getSelectedDeckName()->text, "Tutorial Deck");
    ASSERT_NE(mission->getLegend(), nullptr);
    EXPECT_EQ(mission->getLegend()->getModel()->id, 1);
    // For this set the deck, close and info buttons are not hidden but absent: their getters
    // return null, so code using them must test for it.
    EXPECT_EQ(mission->getDeckEditButton(), nullptr);
    EXPECT_EQ(mission->getCloseButton(), nullptr);
    EXPECT_EQ(mission->getInfoButton(), nullptr);
    // Neither the back key nor a tap outside closes it.
    game()->getController<game::controller::Input>("input")->onBack();
    core::TouchEvent outside;
    // The handler is called directly with a default event, without going through the engine's
    // input.
    mission->onTap(outside);
    // A closing animation started by either attempt would have ended by now, so the overlay still
    // being current shows that both were ignored.
    settle(4000);
    EXPECT_EQ(game()->view->getCurrentOverlay(), mission);
    EXPECT_FALSE(mission->isRemoved());
    stopClient();
}

TEST_F(MissionRoad, AFailedFetchOfTheTutorialSetOffersARetry) {
    server->gameWorld().edit([](json& s) {
        s["campaign"]["battlesets"][0]["finishedDifficulty"] = "none";
        s["campaign"]["battlesets"][0]["finishedBattle"] = 1;
    });
    reachFirstScreen();
    forgetBattles(0);
    // Set after start-up, when the game is already running, so the refusal hits the overlay's own
    // fetch.
    server->refuseMethod("Campaign.getBattlesetData");
    core::application::layer::OverlayOptions o;
    o.params = {{"battleSetId", 0}};
    game()->view->showOverlay("campaign.Mission", o);
    ASSERT_TRUE(pumpUntil([&] { return std::dynamic_pointer_cast<game::view::overlay::general::Error>(game()->view->getCurrentOverlay()) != nullptr; }));
    auto error = std::dynamic_pointer_cast<game::view::overlay::general::Error>(game()->view->getCurrentOverlay());
    // The refusal would otherwise still hold and the retry would fail like the first fetch.
    server->clearMethodControls();
    auto retry = std::dynamic_pointer_cast<core::widget::Button>(error->getRetryButton());
    ASSERT_NE(retry, nullptr);
    retry->triggerPressEvent();
    // Looks up the current overlay on each turn, so it does not matter whether the retry reuses
    // the first mission or opens a new one. The battle selection proves that the data arrived.
    ASSERT_TRUE(pumpUntil([&] {
        auto m = std::dynamic_pointer_cast<Mission>(game()->view->getCurrentOverlay());
        return m && m->getBattleSelection() != nullptr;
    }));
    stopClient();
}

// The deck buttons open the list of deck tiles in place of the window; a tapped tile becomes the PvE
// deck (sent to the server), shows in the own legend and the deck name, and is the deck the start
// sends. A tap beside the list closes the overlay.
TEST_F(MissionRoad, TheDeckChoiceSetsThePveDeckThatTheStartSends) {
    reachFirstScreen();
    auto decks = game()->getModel<game::model::Inventory>("inventory")->decks;
    // Deck 21 must be the starting choice, otherwise picking 22 below would change nothing and the
    // later checks would prove little.
    ASSERT_EQ(decks->getSelectedDeck("PvE")->id, 21);
    auto mission = open({{"battleSetId", 1}});
    ASSERT_NE(mission, nullptr);
    // A short touch: 30 between press and release, against 600 for the hold further down. The 600
    // afterwards lets the overlay react and its transitions run.
    auto tap = [&](double x, double y) {
        engine->display().input().injectTouch("began", x, y);
        engine->runtime().advance(30);
        engine->display().input().injectTouch("ended", x, y);
        engine->runtime().advance(600);
    };
    auto centreOf = [](const platform::DisplayObjectPtr& o) {
        const auto b = o->contentBounds();
        return platform::Point{(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
    };
    ASSERT_NE(mission->getDeckEditButton(), nullptr);
    EXPECT_EQ(mission->getSelectedDeckName()->text, "Fire");
    mission->getDeckEditButton()->triggerPressEvent();
    engine->runtime().advance(600);
    ASSERT_NE(mission->getDeckList(), nullptr);
    // The window and its buttons are made invisible, not removed, which lets them come back
    // unchanged once a deck is picked.
    EXPECT_FALSE(mission->getWindow()->isVisible);
    EXPECT_FALSE(mission->getCloseButton()->isVisible);
    EXPECT_FALSE(mission->getInfoButton()->isVisible);
    ASSERT_EQ(mission->getDeckTiles().size(), 2u);
    auto tide = std::dynamic_pointer_cast<game::view::component::pageview::item::Deck>(mission->getDeckTiles()[1]);
    ASSERT_TRUE(tide);
    EXPECT_EQ(tide->getId(), 22);
    // A hold opens the deck's hero over the overlay, which stays with its list.
    const auto held = centreOf(tide);
    engine->display().input().injectTouch("began", held.x, held.y);
    // Held for 600 before the release, long enough to count as a hold, so the tile opens the
    // hero's detail and does not select the deck.
    engine->runtime().advance(600);
    engine->display().input().injectTouch("ended", held.x, held.y);
    engine->runtime().advance(400);
    auto detail = std::dynamic_pointer_cast<game::view::overlay::character::Detail>(game()->view->getCurrentOverlay());
    ASSERT_TRUE(detail);
    // Compares addresses: the detail must show the very hero object of deck 22, not an equal copy.
    EXPECT_EQ(detail->model, decks->getDeckById(22)->hero.get());
    EXPECT_FALSE(mission->isRemoved());
    EXPECT_NE(mission->getDeckList(), nullptr);
    game()->view->hideOverlay({.time = 0});
    engine->runtime().advance(400);
    ASSERT_EQ(game()->view->getCurrentOverlay(), mission);
    // Taken right before the tap; the wait below then needs exactly one more call, so a selection
    // sent twice would fail.
    const std::size_t selections = server->callsOf("Character.setSelectedPveDeck").size();
    // Measured again after the detail has closed, in case the list moved since the hold.
    const auto at = centreOf(tide);
    tap(at.x, at.y);
    EXPECT_EQ(mission->getDeckList(), nullptr);
    EXPECT_TRUE(mission->getWindow()->isVisible);
    EXPECT_TRUE(mission->getCloseButton()->isVisible);
    EXPECT_TRUE(mission->getInfoButton()->isVisible);
    EXPECT_EQ(decks->getSelectedDeck("PvE")->id, 22);
    EXPECT_EQ(mission->getSelectedDeckName()->text, "Tide");
    ASSERT_NE(mission->getLegend(), nullptr);
    EXPECT_EQ(mission->getLegend()->getModel()->id, 2);
    ASSERT_TRUE(pumpUntil([&] { return server->callsOf("Character.setSelectedPveDeck").size() == selections + 1; }));
    EXPECT_EQ(lastParams("Character.setSelectedPveDeck"), (json{{"deckId", 22}}));
    EXPECT_EQ(game()->view->getCurrentOverlay(), mission);
    mission->getAttackButton()->triggerPressEvent();
    ASSERT_TRUE(pumpUntil([&] { return !server->callsOf("Pve.startFightCampaign").empty(); }));
    // A missing deckId yields a JSON null, which fails the comparison instead of throwing.
    EXPECT_EQ(lastParams("Pve.startFightCampaign").value("deckId", json()), json(22));
    stopClient();

    // The button over the name opens it too; a tap beside the list closes the whole overlay.
    reachFirstScreen();
    mission = open({{"battleSetId", 1}});
    ASSERT_NE(mission, nullptr);
    ASSERT_NE(mission->getInvisibleDeckEditButton(), nullptr);
    mission->getInvisibleDeckEditButton()->triggerPressEvent();
    engine->runtime().advance(600);
    ASSERT_NE(mission->getDeckList(), nullptr);
    const auto list = mission->getDeckList()->contentBounds();
    // Half of the list's left edge lies left of the list: with xMin = 300 the tap lands at x =
    // 150.
    tap(list.xMin / 2, 700);
    ASSERT_TRUE(pumpUntil([&] { return game()->view->getCurrentOverlay() == nullptr; }));
    // Closing may leave the list in the removed overlay, so either state is accepted.
    EXPECT_TRUE(mission->getDeckList() == nullptr || mission->isRemoved());
    stopClient();
}

// The unfinished tutorial set starts the pre-fight sequence of the selected battle unless its
// checkpoint is reached ("combat_lost" after a lost fight); a finished set starts none. The
// sequence shows in the tracking's `step`.
TEST_F(MissionRoad, TheTutorialSetStartsThePreFightSequenceOfItsBattle) {
    struct Case {
        const char* label;
        std::string finishedDifficulty;
        json checkpoints;
        json params;
        // Empty when opening the mission must not start a pre-fight sequence.
        std::optional<int> sequence;
    };
    // Battle 1 is won, so its checkpoint (group 2, "tutorial_combat") is reached.
    const json named = {{"1", {1}}, {"2", {1}}};
    const std::vector<Case> cases = {
        {"battle 2 open", "none", named, {{"battleSetId", 0}}, *game::controller::Tutorial::sequenceId("combat2_prestart")},
        {"battle 3 chosen", "none", named, {{"battleSetId", 0}, {"battleId", 3}}, *game::controller::Tutorial::sequenceId("combat3_prestart")},
        {"after a lost fight", "none", named, {{"battleSetId", 0}, {"hasWonLastFight", false}}, *game::controller::Tutorial::sequenceId("combat_lost")},
        {"after a won fight", "none", named, {{"battleSetId", 0}, {"hasWonLastFight", true}}, *game::controller::Tutorial::sequenceId("combat2_prestart")},
        {"its checkpoint reached", "none", {{"1", {1}}, {"2", {1, 2}}}, {{"battleSetId", 0}}, std::nullopt},
        {"the set finished", "easy", named, {{"battleSetId", 0}}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The server's world carries over from case to case, so each one rewrites every value it
        // depends on. Both checkpoint groups are set each time; the {1, 2} of the fifth case would
        // otherwise leak into the sixth.
        server->gameWorld().edit([&](json& s) {
            s["campaign"]["battlesets"][0]["finishedDifficulty"] = c.finishedDifficulty;
            s["campaign"]["battlesets"][0]["finishedBattle"] = 1;
            // The city's own sequences stay done; only the campaign's groups change.
            for (const auto& [group, reached] : c.checkpoints.items()) s["checkpoints"]["checkpoints"][group] = reached;
        });
        reachFirstScreen();
        // Lets the tracking of the start-up finish, so its steps fall before `from` and are not
        // taken for the overlay's.
        settle(3000);
        const std::size_t from = server->calls().size();
        auto mission = open(c.params);
        ASSERT_NE(mission, nullptr);
        settle(3000);
        std::vector<int> fresh;
        const auto calls = server->calls();
        for (std::size_t i = from; i < calls.size(); ++i)
            if (calls[i].request.value("method", "") == "Tutorial.trackStep" && calls[i].request["params"].contains("step"))
                fresh.push_back(calls[i].request["params"].value("step", 0));
        if (c.sequence) {
            ASSERT_FALSE(fresh.empty());
            // Later steps may follow; the first one tracked after opening has to be the sequence's
            // id.
            EXPECT_EQ(fresh.front(), *c.sequence);
        } else {
            // Other steps may still be tracked here. Just 16 to 20 fail: 15 and 21 pass, and an
            // empty list passes too.
            for (const int step : fresh) EXPECT_TRUE(step < 16 || step > 20) << step;
        }
        // Stopped within the loop, so the next case's edits reach a newly started client.
        stopClient();
    }
}

TEST_F(MissionRoad, AnAnswerAfterTheOverlayClosedTouchesOnlyTheModels) {
    reachFirstScreen();
    forgetBattles(1);
    core::application::layer::OverlayOptions o;
    o.params = {{"battleSetId", 1}};
    game()->view->showOverlay("campaign.Mission", o);
    auto mission = std::dynamic_pointer_cast<Mission>(game()->view->getCurrentOverlay());
    ASSERT_NE(mission, nullptr);
    // No pumping has happened since the overlay was shown, so the fetch is still open and hiding
    // the overlay next makes the answer come too late.
    ASSERT_TRUE(mission->isLoadingData());
    game()->view->hideOverlay({.time = 0});
    // forgetBattles left the set without battles, so a count of 4, the number seeded in SetUp,
    // shows that the late answer reached the model.
    ASSERT_TRUE(pumpUntil([&] { return (*campaign()->battleSets.getByIndex(1))->battles.getCount() == 4; }));
    settle(2000);
    // The local pointer keeps the closed overlay alive, which allows checking that the answer
    // built neither selection nor window in it.
    EXPECT_EQ(mission->getBattleSelection(), nullptr);
    EXPECT_EQ(mission->getWindow(), nullptr);
    EXPECT_EQ(game()->view->getCurrentOverlay(), nullptr);
    stopClient();
}

TEST_F(MissionRoad, TheWorldMapOpensTheNewestSetsMissionDrawn) {
    // The campaign-map tutorial is done (group 8, "tutorial_campaign"), so the map opens the overlay.
    server->gameWorld().edit([](json& s) { s["checkpoints"]["checkpoints"]["8"] = json::array({1}); });
    // Checkpoint groups are keyed by strings, and each holds an array of the steps reached.
    drawn = true;
    // Drawing has to be asked for before the client starts. Where no GL context can be made the
    // start throws, and the macro deals with that case.
    try {
        reachFirstScreen();
    } catch (const std::exception& e) {
        ORV_NO_GL_CONTEXT(e.what());
    }
    game()->view->redirect("campaign.world", {.time = 0});
    ASSERT_TRUE(pumpUntil([&] { return scene() == "game.campaign.world"; }));
    auto world = std::dynamic_pointer_cast<game::view::scene::campaign::World>(game()->view->getScene("campaign.world"));
    ASSERT_NE(world, nullptr);
    ASSERT_NE(world->getMap(), nullptr);
    EXPECT_EQ(world->getProgressIndicator()->getCounterText(), "0/9");  // no set finished, 3 sets
    const std::string dir = std::string(ORV_BINARY_DIR) + "/game-screens";
    std::filesystem::create_directories(dir);
    auto shot = [&](const std::string& name) {
        const std::string png = dir + "/" + name + ".png";
        std::string error;
        EXPECT_TRUE(engine->saveScreenshot(png, &error)) << error;
        // Saved twice under one name: the first capture can miss newly made text textures, and the
        // second overwrites it. The image returned is therefore the second one, or null if it
        // cannot be loaded.
        EXPECT_TRUE(engine->saveScreenshot(png, &error)) << error;
        return testsupport::SurfacePtr(IMG_Load(png.c_str()), SDL_FreeSurface);
    };
    engine->runtime().advance(1500);
    shot("campaign-world");
    // Entering without a last fight: battle 1, difficulty 1 of the newest set.
    ASSERT_TRUE(pumpUntil([&] {
        // The condition itself moves the engine on by 50 on each turn, so scene and overlay timers
        // run while waiting.
        engine->runtime().advance(50);
        return std::dynamic_pointer_cast<Mission>(game()->view->getCurrentOverlay()) != nullptr;
    }));
    auto mission = std::dynamic_pointer_cast<Mission>(game()->view->getCurrentOverlay());
    ASSERT_TRUE(pumpUntil([&] {
        engine->runtime().advance(50);
        return mission->getBattleSelection() != nullptr;
    }));
    engine->runtime().advance(600);
    EXPECT_EQ(mission->getBattleSetId(), 2);
    EXPECT_EQ(mission->getSelectedBattle(), 1);
    auto image = shot("mission");
    ASSERT_NE(image, nullptr);
    // The window's parchment left of the own legend, not the dimmed map.
    const auto centre = testsupport::pixelAt(image.get(), image->w / 2 - 450, image->h / 2 - 40);
    EXPECT_GT(centre.r, 150);
    // The deck choice in place of the window, for set 1 (whose battles have three difficulties).
    game()->view->hideOverlay({.time = 0});
    // The old mission has to be gone before open() runs, since open() accepts any mission that is
    // the current overlay and could return this one.
    engine->runtime().advance(300);
    mission = open({{"battleSetId", 1}});
    ASSERT_NE(mission, nullptr);
    engine->runtime().advance(600);
    ASSERT_NE(mission->getDeckEditButton(), nullptr);
    mission->getDeckEditButton()->triggerPressEvent();
    engine->runtime().advance(800);
    ASSERT_NE(mission->getDeckList(), nullptr);
    // Checks that the picture was written and can be loaded; its content is left for a look by
    // eye.
    EXPECT_NE(shot("mission-decks"), nullptr);
    stopClient();
}

}  // namespace
