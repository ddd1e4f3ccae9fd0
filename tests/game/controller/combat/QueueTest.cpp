// The action queue: order across messages and groups, instant actions, pause, the inactive
// buffer, the reload abort, skipped records and the watchdog.
#include <gtest/gtest.h>

#include "core/SuspendResumeHandler.h"
#include "game/controller/combat/action/Abstract.h"
#include "game/controller/combat/CombatFixture.h"

namespace {

using combattest::CombatEngineTest;
using game::controller::combat::action::Registry;

// Recorder texts of the four actions used below: A is highlight(2, 1), B is highlight(2, 4), C is
// highlight(1, 2) and D is recordD(). characterNr 2 shows up as side1 and characterNr 1 as side2.
const std::string A = "side1.field1.card.animateTriggerHighlight()";
const std::string B = "side1.field4.card.animateTriggerHighlight()";
const std::string C = "side2.field2.card.animateTriggerHighlight()";
const std::string D = "side1.field1.card.addDecoration(freeze)";

nlohmann::json recordD() {
    return {{"id", 4}, {"actionName", "AddDecoration"}, {"characterNr", 2}, {"cardIndex", 1}, {"type", "freeze"}};
}

class Queue : public CombatEngineTest {
protected:
    // With every animation at 100 ms, the start time of a call tells its place in the order: 0,
    // 100, 200 and so on.
    void SetUp() override {
        CombatEngineTest::SetUp();
        rec->defaultDelay = 100;
    }
};

// Both messages must give the same timing, A at 0, B and C together at 100, D at 200. Only the
// number of top-level items differs: a group counts as one item whatever it holds, so the first
// message makes 3 and the second 1.
TEST_F(Queue, GroupsRunInOrderSequentialAndParallel) {
    struct Case {
        const char* what;
        nlohmann::json message;
        std::size_t items;
    } cases[] = {
        {"A, parallel group of B and C, D",
         {highlight(2, 1), groupStart("parallel"), highlight(2, 4), highlight(1, 2), groupEnd(), recordD()}, 3},
        {"one sequential group holding A, a parallel group of B and C, and D",
         {groupStart("sequential"), highlight(2, 1), groupStart("parallel"), highlight(2, 4), highlight(1, 2),
          groupEnd(), recordD(), groupEnd()},
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        rec->calls.clear();
        // Paused first, so that the whole message waits in the queue and its size can be read
        // before anything starts.
        queue->pauseQueue();
        add(c.message);
        EXPECT_EQ(queue->size(), c.items);
        EXPECT_TRUE(rec->calls.empty());
        // The clock runs on from case to case, so times are taken relative to the moment of
        // resuming.
        const double start = now();
        queue->resumeQueue(nullptr);
        advance(1000);
        EXPECT_EQ(rec->timeOf(A) - start, 0);
        EXPECT_EQ(rec->timeOf(B) - start, 100);
        EXPECT_EQ(rec->timeOf(C) - start, 100);
        // D waits for the whole parallel group, which starts at 100 and whose members both end at
        // 200.
        EXPECT_EQ(rec->timeOf(D) - start, 200);
        EXPECT_FALSE(queue->processing);
        EXPECT_EQ(queue->size(), 0u);
    }
}

// B arrives at 50 and D at 60, while A still runs until 100. Each waits for the one before it, so
// B starts at 100 and D at 200 instead of at their arrival.
TEST_F(Queue, MessagesQueueBehindTheRunningOne) {
    add({highlight(2, 1)});
    advance(50);
    add({highlight(2, 4)});
    advance(10);
    add({recordD()});
    advance(500);
    EXPECT_EQ(rec->texts(), (std::vector<std::string>{A, B, D}));
    EXPECT_EQ(rec->timeOf(B), 100);
    EXPECT_EQ(rec->timeOf(D), 200);
}

// A stand-in for the turn type that runs outside the queue (it comes with the turn actions).
class OutsideQueueProbe : public game::controller::combat::action::Abstract {
public:
    // The option is set on the action itself, so it is the action type, not the record, that asks
    // to run outside the queue.
    OutsideQueueProbe(const game::controller::combat::screen::ScenePtr& s, const nlohmann::json& r) : Abstract(s, r) {
        options.addToQueue = false;
    }

protected:
    // Passes no callback to the screen and completes at once, so the action never waits for the
    // turn-end animation.
    void _process(Callback callback) override {
        combatScene->playerTurnEnded(nullptr);
        characterModel->isActive.set(false);
        callback();
    }
};

TEST_F(Queue, EndRoundBehindQueuedAttacksTakesEffectFirst) {
    // The registry is shared beyond this test, so the entry replaced here is kept and put back at
    // the end. The checks in between are EXPECT and not ASSERT, so a failed one still reaches the
    // restore.
    auto previous = Registry::add(
        "EndRound",
        [](const auto& s, const nlohmann::json& r) { return std::make_shared<OutsideQueueProbe>(s, r); },
        {{"characterNr", game::controller::combat::action::FieldKind::CharacterNr}});
    auto attack = [](int field) {
        return nlohmann::json{{"actionName", "AttackCard"}, {"characterNr", 2}, {"cardIndex", field}, {"target", {{"index", 2}}}};
    };
    add({attack(1)});
    // The first attack is already running when this message is read. Its two attacks have to wait,
    // but the EndRound behind them is processed during the read.
    add({attack(4), attack(1), {{"actionName", "EndRound"}, {"characterNr", 2}}});
    // Checked before the clock moves: the turn is over although two attacks are still queued.
    EXPECT_FALSE(combat.self->isActive.get());
    advance(1000);
    // The turn end comes second, after the attack that was already running and before the two that
    // stood ahead of it in its own message.
    EXPECT_EQ(rec->texts(), (std::vector<std::string>{"side1.animateAttack(1,2)", "scene.playerTurnEnded()",
                                                       "side1.animateAttack(4,2)", "side1.animateAttack(1,2)"}));
    EXPECT_EQ(rec->timeOf("scene.playerTurnEnded()"), 0);
    // Inside a group it is an ordinary member.
    rec->calls.clear();
    // Set again so that the next check can tell a turn end that waits from one that runs at once.
    combat.self->isActive.set(true);
    add({groupStart("sequential"), attack(1), {{"actionName", "EndRound"}, {"characterNr", 2}}, groupEnd()});
    // In the sequential group the EndRound waits for the attack before it, so the side is still
    // active right after the message is read.
    EXPECT_TRUE(combat.self->isActive.get());
    advance(1000);
    EXPECT_EQ(rec->texts(), (std::vector<std::string>{"side1.animateAttack(1,2)", "scene.playerTurnEnded()"}));
    EXPECT_FALSE(combat.self->isActive.get());
    Registry::restore("EndRound", previous);
}

// Order of events: B and the instant A both start at 0 and both end at 50. A has nothing left to
// do when the queue reaches it, yet D starts only at 250, which shows that the wait is at least
// one poll of 200 ms.
TEST_F(Queue, InstantActionHoldsTheQueueForAtLeastOnePoll) {
    rec->delays["animateTriggerHighlight"] = 50;
    auto instant = highlight(2, 1);
    // The flag sits in the record, so any record can ask for it without a type of its own.
    instant["instant"] = true;
    add({highlight(2, 4)});
    add({instant, recordD()});
    // The instant work starts when its message is read, while B still animates.
    EXPECT_EQ(rec->timeOf(A), 0);
    advance(1000);
    // B ends at 50; the queue then polls the finished instant action 200 ms later.
    EXPECT_EQ(rec->timeOf(D), 250);
}

TEST_F(Queue, PauseLetsTheRunningItemFinish) {
    // A held animation does not complete until release() is called, however far the clock runs, so
    // the test decides when the item ends.
    rec->hold("animateTriggerHighlight");
    add({highlight(2, 1), highlight(2, 4)});
    // A has started by now. The pause must not cut it off, only keep B from following it.
    queue->pauseQueue();
    ASSERT_TRUE(rec->release("animateTriggerHighlight"));
    advance(500);
    EXPECT_EQ(rec->texts(), std::vector<std::string>{A});
    // The run has really ended, it is not just waiting: processing is false although B is still
    // queued.
    EXPECT_FALSE(queue->processing);
    bool over = false;
    // The callback belongs to the end of the resumed run, not to the resuming: B starts at once,
    // but `over` stays false until B is released.
    queue->resumeQueue([&] { over = true; });
    EXPECT_EQ(rec->texts(), (std::vector<std::string>{A, B}));
    EXPECT_FALSE(over);
    rec->release("animateTriggerHighlight");
    EXPECT_TRUE(over);
}

// Pause and resume both fall within A's animation. If resuming started a run regardless of the one
// in progress, B would be recorded before A is released.
TEST_F(Queue, ResumeWhileAnItemRunsStartsNoSecondOne) {
    rec->hold("animateTriggerHighlight");
    add({highlight(2, 1), highlight(2, 4)});
    queue->pauseQueue();
    queue->resumeQueue(nullptr);
    EXPECT_EQ(rec->texts(), std::vector<std::string>{A});
    rec->release("animateTriggerHighlight");
    // B follows once, so the pause and resume left no second run behind.
    EXPECT_EQ(rec->texts(), (std::vector<std::string>{A, B}));
}

TEST_F(Queue, InactiveQueueBuffersWholeMessages) {
    // Created but not activated, unlike the fixture's queue, so it has no scene to play on yet.
    auto inactive = game::controller::combat::Queue::create();
    const nlohmann::json mana = {{"actionName", "AddMana"}, {"characterNr", 2}, {"mana", 9}};
    // An empty message leaves nothing in the buffer: three messages are sent, two are kept.
    inactive->addActions(scene, nlohmann::json::array());
    inactive->addActions(scene, msg({mana, highlight(2, 1)}));
    inactive->addActions(scene, msg({recordD()}));
    EXPECT_EQ(inactive->buffer.size(), 2u);
    // Still the snapshot's value of 5: a buffered record does not touch the model either.
    EXPECT_EQ(combat.self->mana.get(), 5);
    EXPECT_TRUE(rec->calls.empty());
    inactive->activate(scene);
    EXPECT_TRUE(inactive->buffer.empty());
    // The replay starts inside activate(): the mana is 9 before the clock moves. The animations
    // follow in message order, A and then D.
    EXPECT_EQ(combat.self->mana.get(), 9);
    advance(500);
    EXPECT_EQ(rec->texts(), (std::vector<std::string>{A, D}));

    // Cleared before the activation, nothing is replayed.
    auto cleared = game::controller::combat::Queue::create();
    cleared->addActions(scene, msg({{{"actionName", "AddMana"}, {"characterNr", 2}, {"mana", 1}}}));
    cleared->clear();
    cleared->activate(scene);
    // Still 9 and not 1, so the cleared message was dropped for good.
    EXPECT_EQ(combat.self->mana.get(), 9);
}

TEST_F(Queue, ResumeAfterALongAbsenceStopsTheRunUntilTheNextMessage) {
    auto handler = core::SuspendResumeHandler::create({}, nullptr, nullptr);
    core::suspendResumeHandler() = handler;
    // Uses a queue made after the handler is in place, since the fixture's own queue was activated
    // before there was one.
    auto q = game::controller::combat::Queue::create();
    q->activate(scene);
    rec->hold("animateTriggerHighlight");
    q->addActions(scene, msg({highlight(2, 1), highlight(2, 4)}));
    handler->onSuspend();
    // An absence of 31 s counts as long, one of 5 s further down does not.
    advance(31000);
    handler->onResume();
    // The flag alone does not interrupt A, which is still held. It takes effect when A completes:
    // B is not started and the run ends.
    EXPECT_TRUE(q->abortByReload);
    rec->release("animateTriggerHighlight");
    EXPECT_EQ(rec->texts(), std::vector<std::string>{A});
    EXPECT_FALSE(q->processing);
    // The next message clears the flag and the run goes on from where it stopped.
    q->addActions(scene, msg({recordD()}));
    EXPECT_FALSE(q->abortByReload);
    // B was still queued from the first message, so it starts ahead of the new D.
    EXPECT_EQ(rec->texts(), (std::vector<std::string>{A, B}));
    rec->release("animateTriggerHighlight");
    advance(200);
    EXPECT_EQ(rec->texts(), (std::vector<std::string>{A, B, D}));
    // A short absence changes nothing.
    handler->onSuspend();
    advance(5000);
    handler->onResume();
    EXPECT_FALSE(q->abortByReload);
    // The queue goes before the handler it was made under, and the shared handler is emptied so
    // that later tests do not find it.
    q.reset();
    core::suspendResumeHandler().reset();
}

TEST_F(Queue, BadRecordsAreReportedAndSkipped) {
    // Without a delay an animation completes within the call, so the checks need no clock and each
    // case starts on an idle queue.
    rec->defaultDelay = 0;
    struct Case {
        const char* what;
        nlohmann::json record;
        const char* reason;
    } cases[] = {
        {"unknown name", {{"actionName", "FlyAway"}, {"characterNr", 2}}, "unknown actionName"},
        {"no name", {{"id", 3}}, "unknown actionName"},
        {"class path text", {{"actionName", "../Abstract"}}, "unknown actionName"},
        {"unpaired group end", nlohmann::json::object({{"actionName", "GroupEnd"}}), "GroupEnd without an open group"},
        {"missing field", {{"actionName", "AddMana"}, {"characterNr", 2}}, "AddMana: missing field mana"},
        {"non-numeric field", {{"actionName", "AddMana"}, {"characterNr", 2}, {"mana", "lots"}},
         "AddMana: field mana is not a number"},
        {"field out of range", {{"actionName", "KillCard"}, {"characterNr", 2}, {"cardIndex", 9}},
         "KillCard: field cardIndex is not a field (1 to 5)"},
        {"characterNr out of range", {{"actionName", "AddMana"}, {"characterNr", 3}, {"mana", 1}},
         "AddMana: field characterNr is not a characterNr (1 or 2)"},
        {"nested field missing", {{"actionName", "AttackCard"}, {"characterNr", 2}, {"cardIndex", 1}, {"target", 2}},
         "AttackCard: missing field target.index"},
        {"not a record", 17, "not a record"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        reports.clear();
        rec->calls.clear();
        // The bad record comes first, so the good ones behind it prove that only it is skipped.
        // Their numbers are given as text: "2" and "7" are accepted, while "lots" in the table is
        // not.
        add({c.record, {{"actionName", "AddMana"}, {"characterNr", "2"}, {"mana", "7"}}, highlight(2, 1)});
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].title, std::string("Combat action skipped: ") + c.reason);
        // The report carries the offending record unchanged, even when it is the bare number 17.
        EXPECT_EQ(reports[0].content, c.record);
        // The rest of the message goes on.
        EXPECT_EQ(combat.self->mana.get(), 7);
        EXPECT_EQ(rec->texts(), std::vector<std::string>{A});
        // Back to 5, so that the 7 expected in the next case cannot be left over from this one.
        combat.self->setMana(5);
    }

    // A group left open at the end of its message still runs, and is reported.
    reports.clear();
    rec->calls.clear();
    add({groupStart("parallel"), highlight(2, 1), highlight(2, 4)});
    EXPECT_EQ(reportTitles(), std::vector<std::string>{"Combat action skipped: GroupStart without GroupEnd"});
    EXPECT_EQ(rec->texts(), (std::vector<std::string>{A, B}));
    // A message that is no list changes nothing.
    reports.clear();
    // A single record without a list around it is rejected as a whole, even though its actionName
    // is known.
    addMessage({{"actionName", "AddMana"}});
    EXPECT_EQ(reportTitles(), std::vector<std::string>{"Combat action skipped: the message is not a list"});
}

// The excess depth gives one report, not one per group, and the group ends of flattened groups
// must still pair up. Otherwise the 50000 ends would add reports of a GroupEnd without an open
// group.
TEST_F(Queue, GroupsNestedTooDeepAreFlattenedIntoTheDeepestAllowedOne) {
    rec->defaultDelay = 0;
    nlohmann::json message = nlohmann::json::array();
    constexpr int DEPTH = 50000;
    for (int i = 0; i < DEPTH; ++i) message.push_back(groupStart(i % 2 ? "parallel" : "sequential"));
    message.push_back({{"actionName", "AddMana"}, {"characterNr", 2}, {"mana", 3}});
    for (int i = 0; i < DEPTH; ++i) message.push_back(groupEnd());
    message.push_back({{"actionName", "AddMana"}, {"characterNr", 2}, {"mana", 4}});
    addMessage(message);
    EXPECT_EQ(reportTitles(), std::vector<std::string>{"Combat action skipped: groups nested too deep"});
    // The last action stands behind all the groups, so 4 shows that the message was read and run
    // to its end.
    EXPECT_EQ(combat.self->mana.get(), 4);
    EXPECT_FALSE(queue->processing);
}

TEST_F(Queue, WatchdogNamesTheStalledActionInDevelopmentBuilds) {
    rec->hold("animateTriggerHighlight");
    add({highlight(2, 1)});
    // Just below the limit of 10000 ms; the next step goes to 10100.
    advance(9900);
    EXPECT_TRUE(reports.empty());
    advance(200);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].title, "Combat action not completed after 10000 ms");
    EXPECT_EQ(reports[0].content["actionName"], "HighlightCard");
    EXPECT_EQ(reports[0].content["record"], highlight(2, 1));
    // Reported once; the late completion still lets the queue go on.
    advance(20000);
    EXPECT_EQ(reports.size(), 1u);
    rec->release("animateTriggerHighlight");
    EXPECT_FALSE(queue->processing);

    // A stalled member of a parallel group is named too, not only its group.
    reports.clear();
    // D completes after its own short animation, so only B stalls. The group itself stalls with
    // it, which makes two reports, the group's first.
    add({groupStart("parallel"), recordD(), highlight(2, 4), groupEnd()});
    advance(10100);
    // ASSERT, because the lines below index into the list.
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].content["group"], "parallel");
    EXPECT_EQ(reports[1].content["actionName"], "HighlightCard");
    EXPECT_EQ(reports[1].content["record"]["cardIndex"], 4);
    rec->release("animateTriggerHighlight");

    // Not in the live environment.
    reports.clear();
    core::helper::debugHelper::setEnvironment("live");
    add({highlight(2, 1)});
    advance(20000);
    EXPECT_TRUE(reports.empty());
    rec->release("animateTriggerHighlight");
}

TEST_F(Queue, ClearWhileAnItemRunsLetsItFinishAndEndsTheRun) {
    rec->hold("animateTriggerHighlight");
    add({highlight(2, 1), highlight(2, 4), recordD()});
    queue->clear();
    EXPECT_EQ(queue->size(), 0u);
    // Clearing empties the queue but does not end A, so the run counts as busy until A completes.
    EXPECT_TRUE(queue->processing);
    rec->release("animateTriggerHighlight");
    advance(500);
    EXPECT_FALSE(queue->processing);
    EXPECT_EQ(rec->texts(), std::vector<std::string>{A});
}

TEST_F(Queue, ManyActionsCompletingAtOnceRunWithoutDeepRecursion) {
    rec->defaultDelay = 0;
    nlohmann::json message = nlohmann::json::array();
    // Each AddMana completes during its own call. If each completion started the next action from
    // inside itself, the stack would grow with all 30000 of them.
    constexpr int N = 30000;
    for (int i = 0; i < N; ++i) message.push_back({{"actionName", "AddMana"}, {"characterNr", 2}, {"mana", i}});
    addMessage(message);
    // The mana equals the index of the last record, 29999, without the clock having moved.
    EXPECT_EQ(combat.self->mana.get(), N - 1);
    EXPECT_FALSE(queue->processing);
    EXPECT_EQ(queue->size(), 0u);
}

}  // namespace
