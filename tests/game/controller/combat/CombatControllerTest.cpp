// The combat controller against the devserver's combat server over loopback, with the recording
// combat screen as its scene.
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "CombatServer.h"
#include "HttpServer.h"
#include "SocketServer.h"
#include "TestCertificates.h"

#include <unistd.h>

#include <filesystem>

#include <httplib.h>

#include "GameWorld.h"
#include "connection/Connection.h"
#include "connection/NetSupport.h"
#include "connection/Server.h"
#include "core/Application.h"
#include "core/RuntimeFixture.h"
#include "core/SuspendResumeHandler.h"
#include "game/controller/Combat.h"
#include "game/model/Combat.h"
#include "support/OtherPlayer.h"
#include "support/Pump.h"
#include "support/combat/FakeScreen.h"

using nlohmann::json;

namespace {

// The game application around the controller: records what it is asked, builds the fake scene.
struct RecordingHost : game::controller::combat::Host {
    // Each entry is the call's name, with its main argument after a space where one is kept, and
    // tests compare whole entries. So "redirect combat" does not match "redirect combat.loading"
    // or "redirect combat.result".
    std::vector<std::string> log;
    // Null until the controller first asks for a scene, and replaced on each load, so a test that
    // starts a second combat must read it again. It stays set after removeCombatScene.
    std::shared_ptr<testsupport::combat::FakeScene> scene;
    // Holds the parameters of the latest redirect alone; read it before anything can cause another
    // one.
    json lastRedirectParams;
    bool fieldAllowed = true;
    std::function<void()> retry;

    // Exact string equality, no prefix match: an entry with a different argument counts as a
    // different entry.
    int count(const std::string& entry) const { return static_cast<int>(std::count(log.begin(), log.end(), entry)); }
    bool has(const std::string& entry) const { return count(entry) > 0; }

    void removeAllScenes() override { log.push_back("removeAllScenes"); }
    void redirect(const std::string& name, const json& params, double) override {
        log.push_back("redirect " + name);
        lastRedirectParams = params;
    }
    // The completion runs inside the call, so whatever the controller chains to a shown overlay
    // happens before showOverlay returns. The entry is logged first, which keeps the log in call
    // order even when the completion logs something itself.
    void showOverlay(const std::string& name, game::controller::combat::screen::Done onShown) override {
        log.push_back("showOverlay " + name);
        if (onShown) onShown();
    }
    void hideOverlay(game::controller::combat::screen::Done onHidden) override {
        log.push_back("hideOverlay");
        if (onHidden) onHidden();
    }
    void queueOverlay(const std::string& name) override { log.push_back("queueOverlay " + name); }
    // The fake scene is built from the shared combat model, so the model must already hold the
    // combat's two sides when the controller asks for it. The load itself leaves no log entry;
    // tests wait for "redirect combat" instead.
    game::controller::combat::screen::ScenePtr loadCombatScene() override {
        scene = std::make_shared<testsupport::combat::FakeScene>();
        scene->buildSides(game::model::Combat::instance());
        return scene;
    }
    // Animation completions still pending in the recorder are dropped with the scene, so that none
    // of them runs into a later combat. The scene object itself stays readable for the test.
    void removeCombatScene() override {
        if (scene) scene->rec->dropPending();
        log.push_back("removeCombatScene");
    }
    // Only the text is logged, not the first argument, so tests expect entries such as "showError
    // combatErrorbattle_locked". The retry callback is kept in the same field as the one from
    // showNoConnection, and the later call wins.
    void showError(const std::string&, const std::string& text, std::function<void()> r) override {
        log.push_back("showError " + text);
        retry = std::move(r);
    }
    void showNoConnection(std::function<void()> r) override {
        log.push_back("showNoConnection");
        retry = std::move(r);
    }
    void restartLobby() override { log.push_back("restartLobby"); }
    void playMusic(const std::string& name) override { log.push_back("playMusic " + name); }
    void tutorialTrigger(const std::string& name, const json&) override { log.push_back("trigger " + name); }
    // Answers for every target alike; a test sets fieldAllowed to false to see a play refused by
    // the host and not by the combat rules.
    bool isFieldAllowedTarget(int, std::optional<int>, int) override { return fieldAllowed; }
    void setLastPvECombatWon(bool won) override { log.push_back(std::string("lastPvECombatWon ") + (won ? "1" : "0")); }
};

using testsupport::OtherPlayer;

// Runs the real controller against HTTP and socket servers on loopback, with a recording host in
// place of the game. Two times matter: the sockets need real time, while the controller's timers
// follow the fixture's clock. The pump and settle helpers move both together, and advance moves
// the clock. The model and the connections are process-wide objects, so SetUp and TearDown have to
// bring them back to a known state around each test.
class CombatController : public coretest::RuntimeTest {
protected:
    // The servers start first because the game URL is read from the running HTTP server, and the
    // combat server must be installed there before any start call. The controller comes last, once
    // the connection, the session and the host it is given exist.
    void SetUp() override {
        RuntimeTest::SetUp();
        ASSERT_TRUE(http.start());
        ASSERT_TRUE(socket.start());
        combatServer.install(http);
        connection::game().setUrl(http.gameUrl());
        connection::game().setSession("char-session");
        // The model is one instance for the whole process, so an owned hero set by an earlier user
        // of it would otherwise carry over into this test.
        combat.ownedHero = nullptr;
        host = std::make_shared<RecordingHost>();
        controller = std::make_shared<game::controller::Combat>(nullptr, host);
        controller->init(nullptr);
    }
    // Goes from the client to the servers: the connection closes and the controller is released
    // before the scene's held completions are dropped and the model is cleared. The servers stop
    // last, so the client is already disconnected when they go.
    void TearDown() override {
        connection::combat().disconnect();
        controller.reset();
        if (host->scene) host->scene->rec->dropPending();
        host.reset();
        combat.clear();
        socket.stop();
        http.stop();
        RuntimeTest::TearDown();
    }

    // Real time for the sockets, 10 ms of clock per round for the timers.
    bool pump(const std::function<bool()>& done, double realMs = 5000) { return testsupport::pumpUntil(*rt, done, realMs); }
    // Lists the requests in the order received, keeping repeats of every method but "ping", of
    // which only the first stays. For example get, ping, ping, get becomes get, ping, get, so
    // counting "get" in the result is still exact.
    std::vector<std::string> socketMethods() const {
        std::vector<std::string> out;
        for (const auto& r : socket.requests()) {
            auto m = r["data"].value("method", "");
            if (std::find(out.begin(), out.end(), m) == out.end() || m != "ping") out.push_back(m);
        }
        return out;
    }
    // Meant for the message of a failed assertion: gtest evaluates what is streamed after the
    // macro only on failure, so passing checks pay nothing for it. A "-" stands for no outstanding
    // request.
    std::string dump() const {
        std::string out;
        for (const auto& l : host->log) out += l + "\n";
        out += "outstanding " + connection::combat().outstandingId().value_or("-") + " acks " +
               std::to_string(socket.acknowledgements().size()) + " open " + std::to_string(socket.openConnections()) +
               " server " + std::to_string(combatServer.hasCombat()) + "\n";
        for (const auto& l : debugLines) out += l + "\n";
        for (const auto& r : reports) out += r.title + " " + r.content.dump() + "\n";
        return out;
    }
    int sent(const std::string& method) const { return static_cast<int>(socket.requestIdsOf(method).size()); }
    // A campaign combat up to the player's first turn (the opening sequence is the test's).
    void startCampaign() {
        // The same deck, battle set and battle on each call, so tests can rely on the same
        // opening: round 1, 2 mana, hand slot 1 costing 1 and slot 3 costing 3.
        controller->startPveCampaign(7, 1, 2, "easy");
        ASSERT_TRUE(pump([&] { return host->has("redirect combat"); })) << dump();
        // The two calls stand in for the opening sequence of the real screen. Their order shows on
        // the wire: "animationComplete" goes out before "clientReady", which the first test
        // checks.
        controller->animationComplete();
        controller->preparationDone();
        // An own turn alone is not enough: actions may still be queued or one may be running, and
        // these can change hand and mana. Waiting for both makes the values the tests read next
        // stable.
        ASSERT_TRUE(pump([&] { return controller->isOwnTurn() && (controller->queue()->size() == 0 && !controller->queue()->processing); }));
    }
    // A PvP search and the pushed "startCombat" (read from the devserver).
    void startPvp() {
        controller->startPvp(3);
        advance(1000);
        ASSERT_TRUE(pump([&] { return controller->isInQueue(); }));
        EXPECT_EQ(combatServer.queuedForPvp(), 1);
        // The devserver returns the start data here and the test hands its url and port to the
        // controller, since no push channel runs in this fixture.
        auto data = combatServer.matchPvp();
        controller->start(data["socket"]["url"], data["socket"]["port"]);
        EXPECT_FALSE(controller->isInQueue());
    }
    // Plays legal moves each turn (cards onto free fields, the first spell at the opponent's
    // avatar) until the combat is decided, then takes the pushed result.
    void playToTheEnd() { playToTheEnd(combatServer); }
    // Takes the server as an argument because the TLS test fights on its own combat server, whose
    // winner and last result are not those of the fixture's. It returns void since gtest's ASSERT
    // macros return from the function; after a failure the caller goes on.
    void playToTheEnd(devserver::CombatServer& server) {
        int turns = 0;
        // The limit turns a combat that never gets decided into a failed assertion below instead
        // of an endless loop.
        while (!combat.isFinished && turns < 60) {
            // The break leaves only the field loop, so each hand slot gets its turn. If card 1
            // takes field 1, card 2 is refused there as occupied and tries field 2. canPlayCard is
            // asked again before each try, because each play lowers the mana.
            for (int h = 1; h <= 3; ++h)
                for (int f = 1; f <= 5; ++f)
                    if (controller->canPlayCard(h) && controller->playCard(h, f)) break;
            // enemyGroup is the opponent's number as text, hence the conversion; with the viewer
            // in group "1" it is 2. Target 0 is the avatar, not a field.
            if (controller->canCastSpell(1)) controller->castSpell(1, std::stoi(combat.enemyGroup), 0);
            settle();
            // The moves just played may have decided the combat once their answers are in; ending
            // the turn then would send a request into a finished combat.
            if (combat.isFinished) break;
            controller->endTurn();
            ++turns;
            // The opponent's whole turn lies in this wait, so it gets 10 seconds of real time. It
            // must also end on a finished combat, since no further own turn comes then.
            ASSERT_TRUE(pump([&] { return (controller->isOwnTurn() && idle()) || combat.isFinished; }, 10000));
        }
        ASSERT_TRUE(combat.isFinished) << "after " << turns << " turns";
        ASSERT_TRUE(pump([&] { return idle(); }));
        // The socket's "EndCombat" alone does not lead to the result screen; the controller needs
        // the result data too, and here the test delivers it.
        controller->onCombatResult(server.lastResult());
        ASSERT_TRUE(pump([&] { return host->has("redirect combat.result"); }));
        EXPECT_NE(server.winner(), 0);
        EXPECT_EQ(combat.getCombatResult().isWon(), server.winner() == 1);
        EXPECT_EQ(host->count("queueOverlay combat.Result"), 1);
        // Any report collected during the fight fails the test, even if the combat itself ended as
        // expected.
        for (const auto& r : reports) ADD_FAILURE() << r.title << " " << r.content.dump();
    }
    // Both parts are needed: an action taken off the queue leaves it empty while it is still being
    // processed.
    bool idle() const { return controller->queue()->size() == 0 && !controller->queue()->processing; }
    // Everything sent is acknowledged and answered.
    // True once the server received the outstanding request (or none is outstanding).
    bool serverHasOutstanding() const {
        const auto id = connection::combat().outstandingId();
        if (!id) return true;
        for (const auto& r : socket.requests())
            if (r.value("id", "") == *id) return true;
        return false;
    }
    // Until the server acknowledged everything sent; the clock moves only once the server has the
    // outstanding request, so that a busy machine brings no resend. Then 300 ms of clock.
    void settle() {
        // The inner loop passes real time only, for at most 5 seconds, and leaves the clock alone;
        // after it, each round of the pump moves the clock by 10 ms. The time limit keeps a lost
        // request from blocking here for good.
        pump([&] {
            for (const auto end = testsupport::wayOut(5000); !serverHasOutstanding() && std::chrono::steady_clock::now() < end;)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            // Requests can wait behind the outstanding one, so an empty outstanding id alone could
            // be the short gap before the next is sent.
            return !connection::combat().outstandingId() && !connection::combat().hasWaiting();
        });
        // The acknowledgement may come before the effects: the extra 300 ms let answers be read
        // and short timers run. Tests near a time limit must count this time in.
        testsupport::settle(*rt, 300);
    }

    // Moves the clock by exactly `clockMs`; while a request is outstanding, in steps of 10 ms
    // with real time between them for its acknowledgement, after the server has it, so that a
    // request sent within the move is not resent for a clock that ran ahead of the network.
    void advanceHeld(double clockMs) {
        for (double moved = 0; moved < clockMs;) {
            // Asked anew in each step, because a timer that fires within the move can send a
            // request and the rest of the move must then slow down.
            const bool outstanding = connection::combat().outstandingId().has_value();
            if (outstanding)
                for (const auto end = testsupport::wayOut(5000); !serverHasOutstanding() && std::chrono::steady_clock::now() < end;)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
            // The last step is cut to what is left, so the total is exact. A move of 250 ms with
            // nothing outstanding takes steps of 100, 100 and 50; with a request outstanding
            // throughout it takes 25 steps of 10.
            const double step = std::min(outstanding ? 10.0 : 100.0, clockMs - moved);
            advance(step);
            moved += step;
            if (outstanding) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    game::model::Combat& combat = game::model::Combat::instance();
    devserver::HttpServer http;
    devserver::SocketServer socket;
    // Built from the socket server, so it must be declared after it: members are initialised in
    // the order of declaration.
    devserver::CombatServer combatServer{socket};
    std::shared_ptr<RecordingHost> host;
    std::shared_ptr<game::controller::Combat> controller;
};

TEST_F(CombatController, CampaignStartConnectsGetsAndIsReadyAfterTheOpening) {
    startCampaign();
    auto calls = http.callsOf("Pve.startFightCampaign");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].request["params"], json({{"deckId", 7}, {"battlesetId", 1}, {"battleId", 2}, {"difficulty", "easy"}}));
    // The client was never told the port by the test; it can only come from the answer to the
    // start call.
    EXPECT_EQ(connection::combat().port(), socket.port());
    auto methods = socketMethods();
    // Guards the range below, which takes three elements from the front. Whatever follows them,
    // such as pings, is not compared.
    ASSERT_GE(methods.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(methods.begin(), methods.begin() + 3),
              (std::vector<std::string>{"get", "animationComplete", "clientReady"}));
    EXPECT_TRUE(controller->isCombatActive());
    EXPECT_TRUE(controller->isCombatConnected());
    EXPECT_EQ(combat.round.get(), 1);
    EXPECT_EQ(combat.self->mana.get(), 2);
}

// A play changes the local model at once and keeps a record for undoing it. The server is made to
// stay silent so that the test alone decides when the refusal arrives and for which request id.
TEST_F(CombatController, CardPlaySendsAtOnceAndARefusalWithin30sIsUndoneOnce) {
    startCampaign();
    settle();
    // The server keeps its answer; the refusal comes later, from the test.
    socket.addMethod("playCard", [](const json&, const std::string&) { return devserver::SocketEvents{}; });
    auto card = combat.self->getCardOnHand(1);
    ASSERT_TRUE(card);
    ASSERT_TRUE(controller->playCard(1, 3));
    // The card in hand slot 1 costs 1, so the mana goes from 2 to 1.
    EXPECT_EQ(combat.self->mana.get(), 1) << "the mana drops before any answer";
    EXPECT_FALSE(combat.self->getCardOnHand(1));
    ASSERT_TRUE(pump([&] { return sent("playCard") == 1; }));
    auto request = socket.requests().back();
    EXPECT_EQ(request["data"]["params"], json({{"cardIndex", 1}, {"targetField", 3}}));
    const std::string id = request["id"];
    settle();

    // The settle before has already moved the clock by 300 ms or a little more, and each round of
    // the pump below adds 10 ms, so 29000 leaves several hundred milliseconds until 30 s. A longer
    // settle could turn this into the late case.
    advance(29000);
    socket.sendEvent("error", {{"error", "invalid_move"}, {"requestId", id}});
    ASSERT_TRUE(pump([&] { return combat.self->getCardOnHand(1) != nullptr; }));
    EXPECT_EQ(combat.self->mana.get(), 2);
    EXPECT_FALSE(combat.self->getCardInSlot(3));
    // The same refusal again (after the duplicate window) refunds nothing twice.
    socket.sendEvent("error", {{"error", "invalid_move"}, {"requestId", id}});
    settle();
    EXPECT_EQ(combat.self->mana.get(), 2);
    // The first refusal used up the record of the play; without one, the repeat has nothing to
    // give back.
    EXPECT_EQ(controller->revertRecordCount(), 0u);
}

TEST_F(CombatController, ARefusalAfter30sChangesNothingAndAnUnansweredMoveAsksForTheState) {
    startCampaign();
    settle();
    // The handler returns no events: the request is still acknowledged, but neither a "PlayCard"
    // action nor an error follows.
    socket.addMethod("playCard", [](const json&, const std::string&) { return devserver::SocketEvents{}; });
    ASSERT_TRUE(controller->playCard(1, 3));
    ASSERT_TRUE(pump([&] { return sent("playCard") == 1; }));
    const std::string id = socket.requestIdsOf("playCard")[0];
    settle();
    // Starting the campaign has already sent a "get", so the test compares with this count and not
    // with zero.
    const int gets = sent("get");
    advance(31000);
    ASSERT_TRUE(pump([&] { return sent("get") == gets + 1; })) << "no answer to the move: a new snapshot";
    socket.sendEvent("error", {{"error", "invalid_move"}, {"requestId", id}});
    settle();
    // The record has expired with the time limit, so the late refusal finds none to undo.
    EXPECT_EQ(controller->revertRecordCount(), 0u);
}

TEST_F(CombatController, TheRecordIsKeptWhileTheRequestWaitsForItsAcknowledgement) {
    startCampaign();
    settle();
    // Set before the play, so that not even the first sending of the request is acknowledged.
    socket.withholdAcknowledgements(true);
    socket.addMethod("playCard", [](const json&, const std::string&) { return devserver::SocketEvents{}; });
    ASSERT_TRUE(controller->playCard(1, 3));
    // At least one, not exactly one: without an acknowledgement the client sends the request
    // again, and each copy may be counted.
    ASSERT_TRUE(pump([&] { return sent("playCard") >= 1; }));
    const std::string id = socket.requestIdsOf("playCard")[0];
    advance(40000);  // resent, never acknowledged
    socket.withholdAcknowledgements(false);
    // The acknowledgement goes first, then the refusal. The clock is already past 30 s at this
    // point, yet the play is still undone, since the time in which it was unacknowledged does not
    // use up its record.
    socket.acknowledge(id);
    socket.sendEvent("error", {{"error", "invalid_move"}, {"requestId", id}});
    ASSERT_TRUE(pump([&] { return combat.self->getCardOnHand(1) != nullptr; }));
    EXPECT_EQ(combat.self->mana.get(), 2);
}

TEST_F(CombatController, RefusedMovesSendNothing) {
    startCampaign();
    settle();
    // The test counts every request, not just plays, so a refused move that sent anything at all
    // would show in the total at the end.
    const int before = static_cast<int>(socket.requests().size());
    // Too little mana: hand slot 3 costs 3 of 2.
    EXPECT_FALSE(controller->playCard(3, 1));
    // Occupied field.
    ASSERT_TRUE(controller->playCard(1, 3));
    const int afterPlay = before + 1;
    EXPECT_FALSE(controller->playCard(2, 3));
    // A discarded card.
    combat.self->getCardOnHand(2)->discarded = true;
    EXPECT_FALSE(controller->playCard(2, 4));
    combat.self->getCardOnHand(2)->discarded = false;
    // The opponent's turn (the own side inactive after ending the turn).
    controller->endTurn();
    EXPECT_FALSE(controller->playCard(2, 4));
    // Fails only if the cast both reports success and marks the spell as cast. That nothing was
    // sent is checked by the "castSpell" count below.
    EXPECT_FALSE(controller->castSpell(1, 2, 0) && combat.self->getSpell(1)->casted.get());
    ASSERT_TRUE(pump([&] { return sent("endTurn") == 1; }));
    settle();
    EXPECT_EQ(sent("playCard"), 1);
    EXPECT_EQ(sent("castSpell"), 0);
    // In total one "playCard" and one "endTurn" on top of the starting count.
    EXPECT_EQ(static_cast<int>(socket.requests().size()), afterPlay + 1);
}

TEST_F(CombatController, TutorialAllowListsAndTheSpellTrigger) {
    controller->startTutorial(1);
    ASSERT_TRUE(pump([&] { return host->has("redirect combat"); }));
    controller->preparationDone();
    ASSERT_TRUE(pump([&] { return controller->isOwnTurn() && (controller->queue()->size() == 0 && !controller->queue()->processing); }));
    EXPECT_EQ(http.callsOf("Pve.startFightTutorial")[0].request["params"], json({{"battleId", 1}}));
    settle();
    // Card 1 is affordable with 2 mana, so its refusal below comes from the list and not from the
    // rules.
    controller->setAllowedTutorialCards(std::vector<int>{2});
    EXPECT_FALSE(controller->canPlayCard(1));
    EXPECT_TRUE(controller->canPlayCard(2));
    // An empty list is a restriction too: it allows no spell.
    controller->setAllowedTutorialSpells(std::vector<int>{});
    EXPECT_FALSE(controller->canCastSpell(1));
    // canPlayCard(2) has just been true, so the refusal that follows can only be due to the field.
    host->fieldAllowed = false;
    EXPECT_FALSE(controller->playCard(2, 1));
    // An area cast is refused; a cast the rules refuse (spell 3 costs 4 of 2) sends nothing and
    // does not move the tutorial on.
    EXPECT_FALSE(controller->castSpell(1, 2, false));
    controller->castSpell(3, 1, 0);
    settle();
    EXPECT_EQ(sent("playCard"), 0);
    EXPECT_EQ(sent("castSpell"), 0);
    EXPECT_FALSE(host->has("trigger spellCasted"));
}

TEST_F(CombatController, TheResultHalvesInEitherOrderFinishOnce) {
    // Both orders run in one fixture, so the second pass also shows that a combat can start after
    // one that was finished.
    for (bool endFirst : {true, false}) {
        SCOPED_TRACE(endFirst ? "EndCombat first" : "combatResult first");
        // More than tidiness: startCampaign waits for "redirect combat" in the log, and an entry
        // left by the previous pass would end that wait at once, before the new combat is there.
        // The counts below are per pass for the same reason.
        host->log.clear();
        startCampaign();
        settle();
        if (endFirst) {
            combatServer.endCombat(1);
            ASSERT_TRUE(pump([&] { return combat.isFinished; }));
            // Gives a too early redirect time to happen, so that the check for its absence means
            // something.
            settle();
            EXPECT_FALSE(host->has("redirect combat.result"));
            controller->onCombatResult(combatServer.lastResult());
        } else {
            // The result is held until the combat ends; here it has no stats and an empty reward
            // list, which is enough for it to count as the result half.
            controller->onCombatResult(json{{"rewards", json::array()}});
            combatServer.endCombat(1);
        }
        ASSERT_TRUE(pump([&] { return host->has("redirect combat.result"); }));
        // The halves once more: a second result and a second "EndCombat".
        controller->onCombatResult(combatServer.lastResult());
        socket.sendEvent("action", json::array({{{"actionName", "EndCombat"}, {"characterNrWinner", 1}}}));
        // The condition is never true, so this simply lets 200 ms of real time pass for the
        // repeated event to arrive; the false it returns is expected and ignored.
        pump([] { return false; }, 200);
        advance(500);
        EXPECT_EQ(host->count("queueOverlay combat.Result"), 1);
        EXPECT_EQ(host->count("redirect combat.result"), 1);
        EXPECT_EQ(host->count("playMusic main"), 1);
        EXPECT_EQ(host->lastRedirectParams["nextScene"], "campaign.world");
        EXPECT_TRUE(host->has("lastPvECombatWon 1"));
        EXPECT_FALSE(controller->isCombatActive());
        // Drops the result held in the shared model before the next pass starts its combat.
        combat.getCombatResult().clear();
    }
}

TEST_F(CombatController, ANewCombatStartsWithoutTheResultOfOneWhoseOverlayNeverClosed) {
    startCampaign();
    settle();
    combatServer.endCombat(1);
    ASSERT_TRUE(pump([&] { return combat.isFinished; }));
    // The 9 turns and 50 gold differ from the 4 and 10 of the second result on purpose, so that
    // leftovers of the first combat can be told from new data.
    controller->onCombatResult({{"rewards", json::array({{{"name", "gold"}, {"amount", 50}}})}, {"stats", {{"combat", {{"turns", 9}}}}}});
    ASSERT_TRUE(pump([&] { return host->has("redirect combat.result"); }));
    // Goes just past the redirect's own time, so that a timer of the first combat does not fire
    // during the second.
    advance(game::controller::Combat::RESULT_REDIRECT_TIME + 10);

    // The result overlay never closed; the next combat starts.
    host->log.clear();
    startCampaign();
    settle();
    EXPECT_FALSE(combat.getCombatResult().hasResultData());
    EXPECT_FALSE(combat.isFinished);
    // Its own result is taken, not dropped as a repeat, and without its "EndCombat" (the first
    // combat's winner is gone) it ends nothing.
    const json second = {{"rewards", json::array({{{"name", "gold"}, {"amount", 10}}})}, {"stats", {{"combat", {{"turns", 4}}}}}};
    controller->onCombatResult(second);
    EXPECT_EQ(combat.getCombatResult().getNumTurns(), 4);
    EXPECT_EQ(combat.getCombatResult().getRewards(), second["rewards"]);
    settle();
    EXPECT_FALSE(host->has("redirect combat.result"));
    EXPECT_TRUE(controller->isCombatActive());
    // The other side wins this time. If the first combat's winner were still held, the last check
    // would see a win.
    combatServer.endCombat(2);
    ASSERT_TRUE(pump([&] { return host->has("redirect combat.result"); }));
    EXPECT_EQ(host->count("queueOverlay combat.Result"), 1);
    EXPECT_FALSE(combat.getCombatResult().isWon());
}

// Here no push reaches the client: after the bound it asks the decided combat's state, which holds
// the result; when the server refuses that question the player leaves to the world with a message.
TEST_F(CombatController, ACombatDecidedWithoutItsPushedResultAsksTheServerAndFailingThatLeaves) {
    constexpr double WAIT = game::controller::Combat::RESULT_WAIT_TIME;
    for (const bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "get refused" : "get answered");
        host->log.clear();
        startCampaign();
        settle();
        combatServer.endCombat(1);
        ASSERT_TRUE(pump([&] { return combat.isFinished && idle(); }));
        // Counting through socketMethods works because that list folds only pings; every "get"
        // stays in it.
        const auto gets = [&] {
            const auto methods = socketMethods();
            return std::count(methods.begin(), methods.end(), "get");
        };
        const auto before = gets();
        // Stays inside the bound even with the settle that follows: that adds 300 ms or slightly
        // more to WAIT - 1000.
        advance(WAIT - 1000);
        settle();
        EXPECT_EQ(gets(), before);  // nothing asked within the bound
        // Set up before the bound passes, because the question goes out as soon as the clock
        // crosses it.
        if (refused) combatServer.refuseNext("get", "no_combat");
        // Together with the move above this makes WAIT + 1000, past the bound.
        advance(2000);
        // Waits for the question and for its outcome. Either the result overlay or the way to the
        // world ends the wait, and the checks below tell which of the two belongs to this pass.
        ASSERT_TRUE(pump([&] { return gets() == before + 1 && (host->has("queueOverlay combat.Result") || host->has("redirect campaign.world")); }))
            << dump();
        settle();
        if (!refused) {
            EXPECT_EQ(host->count("queueOverlay combat.Result"), 1);
            EXPECT_TRUE(host->has("redirect combat.result")) << dump();
            EXPECT_TRUE(combat.getCombatResult().isWon());
            EXPECT_EQ(combat.getCombatResult().getRewards(), combatServer.lastResult()["rewards"]);
            EXPECT_FALSE(host->has("showError combatErrorunknown"));
        } else {
            EXPECT_TRUE(host->has("redirect campaign.world")) << dump();
            EXPECT_TRUE(host->has("showError combatErrorunknown")) << dump();
            EXPECT_EQ(host->count("queueOverlay combat.Result"), 0);
            EXPECT_FALSE(controller->isCombatActive());
            // A result that comes after all changes nothing more.
            controller->onCombatResult(combatServer.lastResult());
            settle();
            EXPECT_EQ(host->count("queueOverlay combat.Result"), 0);
        }
        advance(WAIT + 1000);  // the answer's bound passes: nothing more happens
        settle();
        EXPECT_EQ(host->count("showError combatErrorunknown"), refused ? 1 : 0);
    }
}

TEST_F(CombatController, ARejoinedTurnTimerCountsTheTimeSinceTheSnapshot) {
    // Must come before the start, so that the combat is created with it and the snapshot carries
    // it.
    combatServer.setMaxTurnDuration(40);
    startCampaign();
    settle();
    // The snapshot a rejoin gets (read by a second connection of the same session): round 3, 5
    // seconds of the turn done at the server.
    OtherPlayer peer{"char-session"};
    peer.connect(socket.port());
    peer.send("get");
    // The step callback keeps the controller's side running in slices of 20 ms while the test
    // waits for the peer's data.
    ASSERT_TRUE(peer.awaits("\"event\":\"init\"", [&] { pump([] { return false; }, 20); }));
    json init;
    // What the peer received is one JSON text per line. If the last line has no newline, end
    // becomes the size and the next from lies past it, which stops the loop. If several snapshots
    // arrived, the last one is kept.
    for (std::size_t from = 0, end; from < peer.received.size(); from = end + 1) {
        end = peer.received.find('\n', from);
        if (end == std::string::npos) end = peer.received.size();
        // With exceptions turned off, an incomplete line gives a discarded value, which is no
        // object and is skipped by the next check.
        const json line = json::parse(peer.received.substr(from, end - from), nullptr, false);
        if (!line.is_object()) continue;
        const json data = line.value("data", json());  // acknowledgements have none
        if (data.is_object() && data.value("event", "") == "init") init = data.value("data", json());
    }
    ASSERT_TRUE(init.is_object());
    settle();
    // The peer's snapshot is changed and sent to the client as if the server had made it, so the
    // rest of its fields are what the server really sends.
    init["round"] = 3;
    init["turnForceTicker"] = 5;
    socket.sendEvent("init", init);
    ASSERT_TRUE(pump([&] { return combat.round.get() == 3; }));
    // The opening of the rebuilt screen takes 5 seconds more.
    advance(5000);
    controller->preparationDone();
    ASSERT_TRUE(host->scene && host->scene->turnTimer);
    // Of the 40 seconds, 5 were gone at the server and 5 more passed in the opening, which leaves
    // 30. The first value is the share already used: 10 / 40 = 0.25.
    EXPECT_DOUBLE_EQ(host->scene->turnTimer->second, 30);
    EXPECT_DOUBLE_EQ(host->scene->turnTimer->first, 10.0 / 40);
}

TEST_F(CombatController, APlayOntoAFieldACardInFlightWillTakeIsRefusedAndARefusalInFlightLeavesTheFieldEmpty) {
    startCampaign();
    settle();
    socket.addMethod("playCard", [](const json&, const std::string&) { return devserver::SocketEvents{}; });
    // Holding this animation keeps its completion back, which leaves the card between hand and
    // field for as long as the test wants.
    host->scene->rec->hold("animatePlayCard");
    ASSERT_TRUE(controller->playCard(1, 3));
    EXPECT_FALSE(controller->playCard(2, 3)) << "field 3 is taken by the card in flight";
    ASSERT_TRUE(pump([&] { return sent("playCard") == 1; }));
    const std::string id = socket.requestIdsOf("playCard")[0];
    settle();
    EXPECT_EQ(sent("playCard"), 1);

    // Refused while the card still flies: it goes back, and its landing changes no model.
    socket.sendEvent("error", {{"error", "invalid_move"}, {"requestId", id}});
    // The mana back at 2 shows that the refusal was handled while the animation is still held;
    // only then does releasing it test the late landing.
    ASSERT_TRUE(pump([&] { return combat.self->mana.get() == 2; }));
    const auto texts = host->scene->rec->texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "side1.revertPlayCard(1,3) in flight"), texts.end());
    // Now the landing's completion runs, after the undo. Slot 3 must stay empty and the card must
    // stay in the hand.
    host->scene->rec->release("animatePlayCard");
    settle();
    EXPECT_FALSE(combat.self->getCardInSlot(3));
    EXPECT_TRUE(combat.self->getCardOnHand(1));
    // The field is free again.
    EXPECT_TRUE(controller->playCard(1, 3));
}

TEST_F(CombatController, AMoveWhoseOwnOutcomeNeverCameAsksForTheStateAfterItsTimeout) {
    struct Case {
        const char* what;
        bool serverAnswers;  // the devserver's own answer (the PlayCard action) or nothing
        bool asksForState;
    };
    // The answered case has to be first: addMethod replaces the server's own handler, and nothing
    // in the loop puts it back.
    const Case cases[] = {{"answered with its PlayCard", true, false}, {"dropped while other actions came", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        host->log.clear();
        startCampaign();
        settle();
        if (!c.serverAnswers)
            socket.addMethod("playCard", [](const json&, const std::string&) { return devserver::SocketEvents{}; });
        ASSERT_TRUE(controller->playCard(1, 3));
        ASSERT_TRUE(pump([&] { return sent("playCard") >= 1; }));
        settle();
        // An action of something else arrives meanwhile: the client has read it (and whatever the
        // server sent before it) before the clock moves on, as a settle moves it without waiting.
        const std::string other = socket.sendEvent("action", json::array({{{"actionName", "EmoteControl"}, {"blockedSeconds", 0}}}));
        // The client acknowledges the events it has read, so the event's id among the
        // acknowledgements proves that it has arrived.
        ASSERT_TRUE(pump([&] {
            const auto acks = socket.acknowledgements();
            return std::find(acks.begin(), acks.end(), other) != acks.end();
        })) << dump();
        settle();
        const int gets = sent("get");
        // A plain move of this length could run ahead of the network and cause resends;
        // advanceHeld waits for the acknowledgement of requests sent on the way, so the count of
        // "get" stays exact.
        advanceHeld(game::controller::Combat::INVALID_ACTION_TIMEOUT + 1000);
        settle();
        EXPECT_EQ(sent("get"), gets + (c.asksForState ? 1 : 0));
        EXPECT_EQ(controller->revertRecordCount(), 0u);
        if (c.asksForState) continue;  // the last case: its combat is rebuilt from the new snapshot
        // The combat is taken to its end so that the next case can start a new one.
        combatServer.endCombat(1);
        ASSERT_TRUE(pump([&] { return combat.isFinished; }));
        controller->onCombatResult(combatServer.lastResult());
        ASSERT_TRUE(pump([&] { return host->has("redirect combat.result"); }));
        advance(500);
    }
}

TEST_F(CombatController, AfterPvpTheCityFollowsAndThePortraitIsChosenBySide) {
    startPvp();
    ASSERT_TRUE(pump([&] { return host->has("redirect combat"); }));
    controller->preparationDone();
    ASSERT_TRUE(pump([&] { return controller->isOwnTurn(); }));
    // Called directly, with no decided combat at the server: only where the controller leads and
    // what it passes along are under test.
    controller->finish(true);
    EXPECT_EQ(host->lastRedirectParams["nextScene"], "city");
    EXPECT_FALSE(host->has("lastPvECombatWon 1"));
    EXPECT_EQ(host->lastRedirectParams["characterType"], combat.enemy->type) << "a win shows the opponent";
}

// The flag given to resume tells a short absence from a long one. After a short one the running
// combat goes on with a ping as its check; after a long one the state is fetched again and the
// screen is rebuilt.
TEST_F(CombatController, ResumeReconnectsOrRestartsAfterALongAbsence) {
    startPvp();
    ASSERT_TRUE(pump([&] { return host->has("redirect combat"); }));
    controller->preparationDone();
    ASSERT_TRUE(pump([&] { return controller->isOwnTurn() && (controller->queue()->size() == 0 && !controller->queue()->processing); }));
    controller->endTurn();
    // Round 2 is the opponent's, so round 3 is the player's next turn. The combat is then clearly
    // under way, which the last check depends on.
    ASSERT_TRUE(pump([&] { return controller->isOwnTurn() && (controller->queue()->size() == 0 && !controller->queue()->processing) && combat.round.get() == 3; }));
    settle();

    controller->suspend();
    controller->resume(false);  // 29 s away
    ASSERT_TRUE(pump([&] { return sent("ping") == 1; }));
    settle();

    // Baselines taken just before the second absence, since the start of the combat has already
    // sent both requests.
    const int gets = sent("get"), ready = sent("clientReady");
    host->log.clear();
    controller->suspend();
    controller->resume(true);  // 31 s away
    ASSERT_TRUE(pump([&] { return sent("get") == gets + 1 && host->has("redirect combat"); }));
    EXPECT_TRUE(host->has("redirect combat.loading"));
    EXPECT_TRUE(combat.running);
    controller->preparationDone();
    settle();
    EXPECT_EQ(sent("clientReady"), ready) << "a combat under way sends no clientReady";
}

TEST_F(CombatController, SessionInvalidRestartsTheLobby) {
    startCampaign();
    // The request id belongs to none of the client's moves, so the reaction must come from the
    // error's name and not from a matching request.
    socket.sendEvent("error", {{"error", "session_invalid"}, {"requestId", "x"}});
    ASSERT_TRUE(pump([&] { return host->has("restartLobby"); }));
}

TEST_F(CombatController, FailedStartsCloseTheWaitingViewsAndOfferARetry) {
    // This refusal comes as the answer to the start call, before any combat socket is opened;
    // therefore the loading view must not appear either.
    combatServer.refuseNextStart("battle_locked");
    controller->startPveCampaign(7, 1, 2, "easy");
    ASSERT_TRUE(pump([&] { return host->has("showError combatErrorbattle_locked"); }));
    EXPECT_FALSE(host->has("redirect combat.loading"));

    // An unreachable combat socket.
    socket.stop();
    host->log.clear();
    // After the stop the port may read 0, which cannot be connected to, hence the other value.
    controller->start("127.0.0.1", socket.port() ? socket.port() : 9);
    // The condition itself moves the clock by 500 ms in every round, on top of the pump's 10, so
    // that the client's connection attempts and pauses run through quickly. The real limit is
    // raised to 20 seconds.
    ASSERT_TRUE(pump([&] { advance(500); return host->has("showNoConnection"); }, 20000));
    EXPECT_TRUE(host->has("hideOverlay"));
    EXPECT_FALSE(controller->isCombatConnected());

    // A transport failure of the PvP search leaves no waiting view.
    host->log.clear();
    connection::game().setUrl("http://127.0.0.1:9/game");
    controller->startPvp(3);
    // The waiting view is up as soon as the search begins, before any answer. The "hideOverlay"
    // checked below is this search's own, as the log was cleared before it.
    EXPECT_TRUE(host->has("showOverlay combat.PvpWaiting"));
    advance(1000);
    ASSERT_TRUE(pump([&] { return host->has("showNoConnection"); }, 10000));
    EXPECT_TRUE(host->has("hideOverlay"));
    EXPECT_FALSE(controller->isInQueue());
}

TEST_F(CombatController, ActionsBetweenTheSnapshotAndTheEndOfTheOpeningAreReplayed) {
    controller->startPveCampaign(7, 1, 2, "easy");
    ASSERT_TRUE(pump([&] { return host->has("redirect combat"); }));
    socket.sendEvent("action", json::array({{{"actionName", "AddMana"}, {"characterNr", 2}, {"mana", 7}}}));
    // One entry in the buffer means that the action was received but held back, not applied to the
    // model yet.
    ASSERT_TRUE(pump([&] { return controller->queue()->buffer.size() == 1; }));
    controller->animationComplete();
    controller->preparationDone();
    // Ending the opening releases the held action, and only then does the opponent's mana become
    // 7.
    ASSERT_TRUE(pump([&] { return combat.enemy->mana.get() == 7; }));
}

TEST_F(CombatController, AWholeCombatAgainstTheComputerToItsEnd) {
    startCampaign();
    playToTheEnd();
}

TEST_F(CombatController, AWholeCombatOverTlsWithVerification) {
    // The process id in the name keeps test processes that run at the same time from sharing a
    // directory.
    const auto dir = std::filesystem::temp_directory_path() / ("orv-combat-tls-" + std::to_string(::getpid()));
    const auto certs = devserver::makeTestCertificates(dir);
    devserver::SocketServer tls({.certFile = certs.certFile, .keyFile = certs.keyFile});
    ASSERT_TRUE(tls.start());
    devserver::CombatServer tlsCombat(tls);
    // Installing on the same HTTP server makes the start calls answer for this combat server, so
    // the client is sent to the TLS port.
    tlsCombat.install(http);
    // Must be set before the start, which opens the connection. The CA file is what the server's
    // certificate is checked against.
    connection::combat().setTls(true, certs.caFile.string());
    controller->startPveCampaign(7, 1, 2, "easy");
    ASSERT_TRUE(pump([&] { return host->has("redirect combat"); }));
    EXPECT_EQ(connection::combat().port(), tls.port());
    controller->preparationDone();
    ASSERT_TRUE(pump([&] { return controller->isOwnTurn(); }));
    playToTheEnd(tlsCombat);
    // The combat connection is shared by the whole process, so TLS is turned off again after
    // closing it; otherwise the next test would try TLS on a plain socket.
    connection::combat().disconnect();
    connection::combat().setTls(false, "");
    tls.stop();
    std::filesystem::remove_all(dir);
}

TEST_F(CombatController, APlayerPlaysTheCardsOfTheDeckTheStartNames) {
    combatServer.useDecksOf(http.gameWorld());
    struct Case {
        const char* label;
        std::int64_t deckId;
        std::vector<int> cards;  // empty: the fixed deck
    };
    // Deck id 0 means that none was named, which is different from an id that does not exist: the
    // first falls back to the selected deck, the second to a fixed one of 12 cards.
    const std::vector<Case> cases = {
        {"the named deck", 22, {3, 7, 11}},
        {"no deck named: the selected PvE deck", 0, {1, 5, 9, 13}},
        {"an unknown deck", 99, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        host->log.clear();
        controller->startPveRandom(c.deckId, "easy");
        ASSERT_TRUE(pump([&] { return host->has("redirect combat"); })) << dump();
        const auto ids = combatServer.cardIdsOf(1);
        if (c.cards.empty()) {
            EXPECT_EQ(ids.size(), 12u);
        } else {
            EXPECT_EQ(ids, c.cards);
            // The hand the client shows holds the deck's first three cards.
            for (int h = 1; h <= 3 && h <= static_cast<int>(c.cards.size()); ++h) {
                auto card = combat.self->getCardOnHand(h);
                ASSERT_TRUE(card) << h;
                // Hand slots count from 1 and the vector from 0, hence h - 1.
                EXPECT_EQ(card->data.value("cardId", 0), c.cards[h - 1]) << h;
            }
        }
        // Closes this case's connection, as its combat is left unfinished and the next start needs
        // one of its own.
        connection::combat().disconnect();
    }
}

// A combat card's details explain the abilities of its collection card and those the copy
// carries, each once.
TEST_F(CombatController, ACombatCardExplainsTheAbilitiesOfItsCollectionCard) {
    combatServer.useDecksOf(http.gameWorld());
    const json seed = devserver::GameWorld::seedSnapshot();
    json owned;
    // Keys the cards by id as text, because JSON object keys are strings; the hand's cards are
    // looked up the same way.
    for (const auto& c : seed["cards"]["cards"]) owned[std::to_string(c.value("cardId", 0))] = c;
    // Deck 22 holds cards 3 (one ability), 7 (seven) and 11 (none).
    controller->startPveRandom(22, "easy");
    ASSERT_TRUE(pump([&] { return host->has("redirect combat"); })) << dump();
    int explained = 0;
    for (int h = 1; h <= 3; ++h) {
        auto card = combat.self->getCardOnHand(h);
        ASSERT_TRUE(card) << h;
        const auto id = std::to_string(card->data.value("cardId", 0));
        ASSERT_TRUE(owned.contains(id)) << id;
        // A card without abilities may lack the field, so the default makes it compare as an empty
        // list.
        EXPECT_EQ(card->getSkillInfos(), owned[id].value("skillInfos", json::array())) << "card " << id;
        explained += static_cast<int>(card->getSkillInfos().size());
    }
    // A guard against empty lists matching each other: 1 for card 3, 7 for card 7 and 0 for card
    // 11 make 8.
    EXPECT_EQ(explained, 8) << "the hand explains the abilities of cards 3 and 7";
    connection::combat().disconnect();
    // A copy that carries an ability of its collection card and one of its own.
    devserver::CombatRules::Card copy;
    copy.cardId = 3;
    copy.abilities = {"charge", "thorns"};
    // The ability both share is listed once, so the result has two entries and not three.
    EXPECT_EQ(copy.record()["skillInfos"], json::array({"charge", "thorns"}));
    EXPECT_EQ(copy.record().value("thorns", false), true);
}

TEST_F(CombatController, TheServerEndsATurnThatOutlastsTheTurnTimer) {
    combatServer.setMaxTurnDuration(1);
    startCampaign();
    EXPECT_EQ(combat.maxTurnDuration, 1);
    // Round 3 on the player's turn means that rounds 1 and 2 have both ended. As the check below
    // finds no "endTurn" from the client, the server must have ended the first.
    ASSERT_TRUE(pump([&] { return combat.round.get() == 3 && controller->isOwnTurn() && idle(); }, 6000))
        << "round " << combat.round.get();
    EXPECT_EQ(sent("endTurn"), 0);
}

TEST_F(CombatController, TwoPlayersMeetAndOnlyTheirCombatReachesThem) {
    // Both are bare connections with sessions of their own, which show the raw text the server
    // sends to each player.
    OtherPlayer rival{"rival-session"}, bystander{"bystander-session"};
    // Passed to every awaits, so that the controller keeps running in small slices while the test
    // waits for another player.
    auto step = [&] { pump([] { return false; }, 5); };
    controller->startPvp(3);
    advance(1000);
    ASSERT_TRUE(pump([&] { return controller->isInQueue(); }));
    EXPECT_EQ(rival.call(http, "Pvp.findOpponent", {{"deckId", 4}}).value("success", false), true);
    EXPECT_EQ(combatServer.queuedForPvp(), 0) << "the second search meets the first";
    // A computer fight of a third player runs at the same time.
    const json started = bystander.call(http, "Pve.startFightRandom", {{"deckId", 0}, {"difficulty", "easy"}});
    // All combats share one socket port, so the server has to tell the players apart by session.
    ASSERT_EQ(started["result"]["socket"]["port"], socket.port());
    EXPECT_EQ(combatServer.combatCount(), 2);

    controller->start("127.0.0.1", socket.port());
    ASSERT_TRUE(pump([&] { return host->has("redirect combat"); })) << dump();
    // The side follows the order of the searches: the controller searched first and is 1, the
    // rival is 2.
    EXPECT_EQ(combat.viewerGroup, "1");
    rival.connect(socket.port());
    rival.send("get");
    ASSERT_TRUE(rival.awaits(R"("characterNr":"2")", step)) << rival.received;
    bystander.connect(socket.port());
    bystander.send("get");
    ASSERT_TRUE(bystander.awaits(R"("event":"init")", step));

    // The first searcher begins; the rival sees the move and ends its own turn.
    controller->preparationDone();
    ASSERT_TRUE(pump([&] { return controller->isOwnTurn() && idle(); })) << dump();
    ASSERT_TRUE(controller->playCard(1, 2));
    controller->endTurn();
    // Matching raw text works because nlohmann::json writes object keys in sorted order, so
    // actionName comes before characterNr whatever order the server set them in.
    ASSERT_TRUE(rival.awaits(R"("actionName":"StartRound","characterNr":2)", step)) << rival.received;
    EXPECT_NE(rival.received.find(R"("actionName":"PlayCard","card")"), std::string::npos);
    rival.send("endTurn");
    // The rival ended round 2 itself, which brings round 3 and the turn back to the controller.
    ASSERT_TRUE(pump([&] { return combat.round.get() == 3 && controller->isOwnTurn() && idle(); })) << dump();
    // An emote reaches the other player; its block comes back to the one who sent it.
    controller->emote(2);
    ASSERT_TRUE(rival.awaits(R"("actionName":"Emote","characterNr":1,"emoteId":2)", step)) << rival.received;
    ASSERT_TRUE(pump([&] { return combat.emoteBlocked.get(); })) << dump();
    EXPECT_EQ(rival.received.find("EmoteControl"), std::string::npos);
    // Moves out of turn are refused to the one who made them.
    rival.send("endTurn");
    ASSERT_TRUE(rival.awaits(R"("error":"not_your_turn")", step));
    settle();

    bystander.send("quit");
    ASSERT_TRUE(bystander.awaits("EndCombat", step));
    // Gives a wrongly addressed "EndCombat" real time to arrive before its absence is checked.
    pump([] { return false; }, 200);
    EXPECT_FALSE(combat.isFinished) << "another combat's end does not reach this one";
    EXPECT_EQ(bystander.received.find("PlayCard"), std::string::npos);
    EXPECT_EQ(bystander.received.find("not_your_turn"), std::string::npos);
    // The controller is told only that the combat ended and who won; its own side never sent
    // anything to end it.
    rival.send("quit");
    ASSERT_TRUE(pump([&] { return combat.isFinished && idle(); })) << dump();
    EXPECT_TRUE(combat.getCombatResult().isWon()) << "the rival gave up";
}

TEST_F(CombatController, TheRuntimesSuspendResumeExitAndDestroyReachTheController) {
    core::suspendResumeHandler() = core::SuspendResumeHandler::create({}, {}, {});
    // The init in SetUp ran before the handler above was put in place, so the controller is
    // initialised once more with it.
    controller->init(nullptr);
    // Sends the platform's system events through the runtime's dispatcher, so the tested path
    // starts outside the controller, unlike the test that calls suspend and resume itself.
    auto system = [&](const char* type) { rt->events().dispatchEvent({platform::event::SYSTEM, {{"type", type}}}); };

    // Waiting in the PvP queue: a suspend leaves it.
    controller->startPvp(3);
    advance(1000);
    ASSERT_TRUE(pump([&] { return controller->isInQueue(); }));
    system("applicationSuspend");
    ASSERT_TRUE(pump([&] { return !controller->isInQueue(); }));
    // Exactly one call; the last check of this test relies on this number not growing.
    EXPECT_EQ(http.callsOf("Pvp.cancelWaiting").size(), 1u);

    // In a combat: the exit closes the socket; a resume 31 s later restarts the combat.
    startPvp();
    ASSERT_TRUE(pump([&] { return host->has("redirect combat"); }));
    controller->preparationDone();
    ASSERT_TRUE(pump([&] { return controller->isOwnTurn() && idle(); }));
    settle();
    system("applicationExit");
    ASSERT_TRUE(pump([&] { return socket.openConnections() == 0; }));
    const int gets = sent("get");
    host->log.clear();
    system("applicationSuspend");
    // The length of the absence is measured on the clock between the two events here, not given as
    // a flag.
    advance(31000);
    system("applicationResume");
    ASSERT_TRUE(pump([&] { return sent("get") == gets + 1 && host->has("redirect combat"); })) << dump();
    EXPECT_TRUE(host->has("redirect combat.loading"));

    // After the game's destroy the controller no longer listens.
    rt->events().dispatchEvent({core::Application::DESTROY_EVENT, {{"application", "game"}}});
    controller->startPvp(3);
    advance(1000);
    ASSERT_TRUE(pump([&] { return controller->isInQueue(); }));
    system("applicationSuspend");
    // Leaves time for a cancel to go out if the controller were still listening; the unchanged
    // queue state and call count then mean that it is not.
    settle();
    EXPECT_TRUE(controller->isInQueue());
    EXPECT_EQ(http.callsOf("Pvp.cancelWaiting").size(), 1u);
    // The handler is global, so it is removed here and not left to the tests that run later in
    // this process.
    core::suspendResumeHandler().reset();
}

}  // namespace
