// The tutorial controller in the running game against the devserver: the steps of a sequence and
// their tracking, the checkpoints of the snapshot and "Checkpoints.add", the start checks, the
// triggers, and a step whose screen went away.

#include <gtest/gtest.h>

#include "GameWorld.h"
#include "core/ProgrammingError.h"
#include "core/application/layer/StageLayers.h"
#include "core/application/view/Manager.h"
#include "core/application/view/Scene.h"
#include "game/Application.h"
#include "game/controller/Checkpoints.h"
#include "game/controller/Combat.h"
#include "game/model/Campaign.h"
#include "game/controller/Tutorial.h"
#include "game/controller/tutorial/Steps.h"
#include "platform/display/Shapes.h"
#include "platform/scene/SceneManager.h"
#include "support/ClientRoad.h"

namespace {

using nlohmann::json;
using game::view::component::tutorial::TutorialOverlay;

// The steps of the sequences "probe" (three steps) and "gap" (steps 1 and 3), registered here.
class ProbeStep : public TutorialOverlay {
public:
    explicit ProbeStep(game::controller::tutorial::TutorialPtr c) : TutorialOverlay(std::move(c)) {}
    // Stands in for the player finishing the step, so a test decides at which clock time the step
    // ends.
    void end() { nextStep(); }
    void openDelayedBox() { addTextBox("probe", -90.0, 0.0, true); }
    void lift(const platform::DisplayObjectPtr& o) { addHighlighted(o); }
    // Records the trigger instead of acting on it; a trigger sent without data is kept with a JSON
    // null.
    void customTrigger(const std::string& trigger, const nlohmann::json& data) override { triggers.push_back({trigger, data}); }
    std::vector<std::pair<std::string, json>> triggers;
    // Counts the builds of plain and boxed steps across all instances. Being static it outlives a
    // test, which is why SetUp puts it back to 0.
    static inline int made = 0;
};
// Moves on by a tap on the screen, where the plain step below waits for end() or a direct
// nextStep().
class ProbeStepWithBox : public ProbeStep {
public:
    using ProbeStep::ProbeStep;

protected:
    void build() override {
        ++made;
        addTextBoxTapToContinue("probe");
    }
};
class PlainProbeStep : public ProbeStep {
public:
    using ProbeStep::ProbeStep;

protected:
    void build() override { ++made; }
};
// The registered numbers decide how far a sequence runs: "probe" ends when step 4 is asked for,
// "gap" when step 2 is, although it has a step 3.
ORV_REGISTER_TUTORIAL_STEP("probe", 1, PlainProbeStep);
ORV_REGISTER_TUTORIAL_STEP("probe", 2, ProbeStepWithBox);
ORV_REGISTER_TUTORIAL_STEP("probe", 3, PlainProbeStep);
ORV_REGISTER_TUTORIAL_STEP("gap", 1, PlainProbeStep);
ORV_REGISTER_TUTORIAL_STEP("gap", 3, PlainProbeStep);
class BrokenStep : public ProbeStep {
public:
    using ProbeStep::ProbeStep;

protected:
    // Throws while the step is being built, so the exception passes through startTutorial() to the
    // test and the controller has to clean up a sequence that never got a step on screen.
    void build() override { throw core::ProgrammingError("broken step"); }
};
ORV_REGISTER_TUTORIAL_STEP("broken", 1, BrokenStep);

// Brings a real client as far as the city, then lets a test drive the tutorial controller directly
// and compare what the devserver received. A test calls reachCity() first, since the game, its
// controllers and the snapshot's checkpoints exist only after it.
class TutorialRoad : public testsupport::ClientRoad {
protected:
    TutorialRoad() : ClientRoad("tutorial-road") {}
    void SetUp() override {
        ClientRoad::SetUp();
        writeIdentifier("device-t");
        startServer();
        // The account hangs on the device identifier written above; the two have to match for the
        // device login to find this character.
        server->lobby().addAccount("device-t", {{8, "Tia", "de", 696}});
        ProbeStep::made = 0;
    }
    // The city, with these checkpoints in the snapshot.
    void reachCity(json checkpoints = {{"1", {1}}}) {
        // The edit has to come before startClient(), because the game reads its checkpoints from
        // the snapshot it loads on the way to the city. It replaces the whole set, so nothing of
        // the devserver's default checkpoints remains.
        server->gameWorld().edit([&](json& s) { s["checkpoints"]["checkpoints"] = checkpoints; });
        // A sequence the city starts on its own may ask for a checkpoint: refused, it changes none.
        server->refuseMethod("Checkpoints.add", {"invalid_params"});
        startClient();
        ASSERT_TRUE(pump([&] { return game() && game()->initialized && scene() == "game.city"; })) << scene();
        // The city runs its own start checks when it is shown: their tracking comes in first.
        ASSERT_TRUE(pump([&] { auto city = game()->view->getScene("city"); return city && city->isLoaded; }));
        // Requests still on their way are given time to arrive, so that a call count taken after
        // reachCity() leaves out the city's own tracking.
        settle(3000);
        // A sequence the city started on its own gives way to the test's.
        tutorial()->finishCurrentTutorial();
        // Lifts the refusal of "Checkpoints.add" again. A test that wants a method refused or
        // dropped must therefore say so after reachCity(), not before.
        server->clearMethodControls();
    }
    bool pump(const std::function<bool()>& done, double realMs = 8000) { return pumpUntil(done, realMs); }
    std::shared_ptr<game::Application> game() const { return std::static_pointer_cast<game::Application>(core::gameApplication()); }
    std::shared_ptr<game::controller::Tutorial> tutorial() const { return game()->getController<game::controller::Tutorial>("tutorial"); }
    // Null when no step is on screen, and also when the current step is not one of the probe steps
    // of this file.
    std::shared_ptr<ProbeStep> step() const { return std::dynamic_pointer_cast<ProbeStep>(tutorial()->getCurrentStepObj()); }
    // The params of the calls of that method from call number `from` on, in the order they were sent.
    std::vector<json> sent(const std::string& method, std::size_t from = 0) const {
        // Each call is paired with its request id, because concurrent requests can reach the
        // server in another order than the client sent them. Sorting by id restores the sending
        // order; the stable sort leaves calls without an id, all counted as 0, as they were
        // logged.
        std::vector<std::pair<std::int64_t, json>> calls;
        const auto all = server->calls();
        // `from` is an index into the log of all methods, so it has to be taken from
        // server->calls().size() and not from the number of calls of this one method.
        for (std::size_t i = from; i < all.size(); ++i)
            if (all[i].request.value("method", "") == method)
                calls.emplace_back(all[i].request.value("id", std::int64_t{0}), all[i].request.value("params", json()));
        std::stable_sort(calls.begin(), calls.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<json> out;
        for (auto& [id, p] : calls) out.push_back(p);
        return out;
    }
    bool waitFor(const std::string& method, std::size_t count, std::size_t from = 0) {
        // At least `count` calls are enough to end the wait. A test that must rule out extra calls
        // compares the whole list from sent() afterwards.
        return pump([&] { return sent(method, from).size() >= count; });
    }
    void tapScreen(double x, double y) {
        engine->display().input().injectTouch("began", x, y);
        engine->display().input().injectTouch("ended", x, y);
    }
};

TEST_F(TutorialRoad, ThreeStepsSendFourTrackingRequestsWithTheirLengths) {
    reachCity();
    // Marks the end of the traffic from start-up, so that only this sequence's tracking is
    // compared.
    const std::size_t from = server->calls().size();
    auto& clock = engine->runtime();
    ASSERT_TRUE(tutorial()->startTutorial("probe"));
    EXPECT_EQ(tutorial()->getCurrentStep(), 1);
    EXPECT_FALSE(tutorial()->startTutorial("gap")) << "one sequence at a time";
    clock.advance(1000);
    step()->end();
    // Step 2 waits for a tap until its box is fully shown, 300 ms.
    ASSERT_EQ(tutorial()->getCurrentStep(), 2);
    // At 200 ms the box is still fading in and the tap must be ignored; the next one comes at 200
    // + 400 = 600 ms, past the 300 ms, and is accepted.
    clock.advance(200);
    tapScreen(600, 400);
    EXPECT_EQ(tutorial()->getCurrentStep(), 2);
    clock.advance(400);
    tapScreen(600, 400);
    ASSERT_EQ(tutorial()->getCurrentStep(), 3);
    // A delayed text box opened later moves the mark 1500 ms ahead; the step ends before.
    clock.advance(200);
    step()->openDelayedBox();
    clock.advance(700);
    // The controller lets go of the step when the sequence ends, so the test holds its own pointer
    // to ask about the removal afterwards.
    auto last = step();
    last->end();
    EXPECT_FALSE(tutorial()->getCurrentTutorial());
    EXPECT_EQ(tutorial()->getCurrentStepObj(), nullptr);
    EXPECT_TRUE(last->isRemoved());
    EXPECT_EQ(ProbeStep::made, 3);

    // Three steps give four requests: one as each step starts, and a last one when step 4 is asked
    // for and not found.
    ASSERT_TRUE(waitFor("Tutorial.trackStep", 4, from));
    // "probe" is no sequence of the list: its tracking names no `step`.
    const std::vector<json> expected = {
        {{"subStep", 1}, {"stepLength", 0}, {"subStepLength", 0}},
        {{"subStep", 2}, {"stepLength", 0}, {"subStepLength", 1000}},
        {{"subStep", 3}, {"stepLength", 0}, {"subStepLength", 600}},
        {{"subStep", 4}, {"stepLength", 2500}, {"subStepLength", 700 - 1500}},
    };
    // The lengths follow the manual clock. The whole sequence took 1000 + 600 + 900 = 2500 ms. In
    // step 3 the box opened at 200 ms and put the mark at 200 + 1500 = 1700 ms; ending at 900 ms
    // gives 900 - 1700 = -800, so a negative length is expected here.
    EXPECT_EQ(sent("Tutorial.trackStep", from), expected);
}

TEST_F(TutorialRoad, SequencesEndAtTheirFirstMissingStep) {
    reachCity();
    std::size_t from = server->calls().size();
    // "orb" has no step 1: it ends at once with one request that names its id.
    EXPECT_FALSE(tutorial()->startTutorial("orb"));
    EXPECT_FALSE(tutorial()->getCurrentTutorial());
    ASSERT_TRUE(waitFor("Tutorial.trackStep", 1, from));
    EXPECT_EQ(sent("Tutorial.trackStep", from), (std::vector<json>{{{"step", 23}, {"subStep", 1}, {"stepLength", 0}, {"subStepLength", 0}}}));

    // "gap" has steps 1 and 3: it ends at 2.
    from = server->calls().size();
    ASSERT_TRUE(tutorial()->startTutorial("gap"));
    // Asking for the missing step 2 returns false and closes the sequence; step 3 is not searched
    // for, which is why only one build is counted.
    EXPECT_FALSE(tutorial()->nextStep());
    EXPECT_FALSE(tutorial()->getCurrentTutorial());
    EXPECT_EQ(ProbeStep::made, 1);
    ASSERT_TRUE(waitFor("Tutorial.trackStep", 2, from));
    EXPECT_EQ(sent("Tutorial.trackStep", from).back()["subStep"], 2);
    EXPECT_FALSE(tutorial()->nextStep()) << "no sequence runs";

    // A step that cannot be built ends its sequence; the next one can start.
    EXPECT_THROW(tutorial()->startTutorial("broken"), core::ProgrammingError);
    EXPECT_FALSE(tutorial()->getCurrentTutorial());
    // The overlay may already be on the stage when build() throws. One left behind would have no
    // controller to remove it, so no child of the stage may carry the tutorial layer.
    for (const auto& child : engine->display().stage()->children())
        EXPECT_NE(core::application::layer::stageLayerOf(child.get()), core::application::layer::StageLayer::TutorialOverlay);
    // Proves that the failed start left no current sequence behind, since a second sequence is
    // refused while one runs.
    EXPECT_TRUE(tutorial()->startTutorial("probe"));
}

TEST_F(TutorialRoad, TriggersReachTheStepOnScreenOnly) {
    reachCity();
    tutorial()->customTrigger("upgradeCardStep");  // no step: nothing happens
    // The combat reaches the tutorial through the game application.
    game()->startTutorial("probe");
    ASSERT_EQ(tutorial()->getCurrentTutorial(), "probe");
    // Held beyond the end of the sequence, so that a trigger sent later can be shown not to reach
    // it.
    auto first = step();
    game::controller::Tutorial::ofGame()->customTrigger("upgradeCardStep");
    game()->tutorialTrigger("switchRound", 2);
    game()->setTutorialExpectedAction({{"action", "playCard"}, {"sourceSlots", {2}}, {"targetSlots", {3}}, {"targetCharacter", 1}});
    EXPECT_FALSE(game()->isFieldAllowedTarget(3, std::nullopt, 1));
    // Same slot, only the last argument differs from the call before: the answer depends on the
    // character as well as on the slot.
    EXPECT_TRUE(game()->isFieldAllowedTarget(3, std::nullopt, 2));
    // Two entries although three calls were made: the expected action is kept for the target
    // checks and is not passed to the step as a trigger.
    EXPECT_EQ(first->triggers, (std::vector<std::pair<std::string, json>>{{"upgradeCardStep", nullptr}, {"switchRound", 2}}));
    tutorial()->finishCurrentTutorial();
    EXPECT_TRUE(first->isRemoved());
    tutorial()->customTrigger("cardUpgradeOpened");
    EXPECT_EQ(first->triggers.size(), 2u);
}

TEST_F(TutorialRoad, SnapshotCheckpointsAndCheckpointsAdd) {
    reachCity({{"1", {1}}, {"6", {"1", 2}}});
    auto checkpoints = game()->getController<game::controller::Checkpoints>("checkpoints");
    // The snapshot holds id 1 of group 6 as the string "1" and id 2 as a number; both forms have
    // to count as reached.
    EXPECT_TRUE(checkpoints->hasReached("tutorial_mine", 1));
    EXPECT_TRUE(checkpoints->hasReached("tutorial_mine", 2));
    EXPECT_FALSE(checkpoints->hasReached("tutorial_mine", 3));
    EXPECT_FALSE(checkpoints->hasReached("tutorial_deck_building", 1));

    // Sent also when reached already; success appends, then the caller's callback.
    int succeeded = 0;
    checkpoints->setReached("tutorial_mine", 3, [&] { ++succeeded; });
    checkpoints->setReached("tutorial_mine", 3, [&] { ++succeeded; });
    ASSERT_TRUE(pump([&] { return succeeded == 2; }));
    // Counted from the start of the run, so this also requires that the city sent no checkpoint of
    // its own with this snapshot.
    EXPECT_EQ(sent("Checkpoints.add"), (std::vector<json>{{{"group", 6}, {"id", 3}}, {{"group", 6}, {"id", 3}}}));
    EXPECT_TRUE(checkpoints->hasReached("tutorial_mine", 3));

    // Refused or unanswered: unreached, no callback.
    for (const bool drop : {false, true}) {
        SCOPED_TRACE(drop ? "no answer" : "refused");
        if (drop) server->dropMethod("Checkpoints.add");
        else server->refuseMethod("Checkpoints.add", {"invalid_params"});
        // The log keeps the calls of earlier passes: the first pass starts with 2 and waits for
        // the third.
        const std::size_t before = sent("Checkpoints.add").size();
        checkpoints->setReached("tutorial_gold", 1, [&] { ++succeeded; });
        ASSERT_TRUE(waitFor("Checkpoints.add", before + 1));
        settle(3000);
        EXPECT_FALSE(checkpoints->hasReached("tutorial_gold", 1));
        // Still the 2 from the accepted calls above; a callback on a refusal or a missing answer
        // would raise it.
        EXPECT_EQ(succeeded, 2);
        server->clearMethodControls();
    }
}

TEST_F(TutorialRoad, ARefusedTrackingIsReportedAndTheTutorialGoesOn) {
    reachCity();
    // Set after reachCity(), which clears all method controls at its end.
    server->refuseMethod("Tutorial.trackStep", {"invalid_params"});
    ASSERT_TRUE(tutorial()->startTutorial("probe"));
    ASSERT_TRUE(pump([&] {
        for (const auto& [endpoint, report] : server->errorReports())
            if (report.value("message", "").find("Tutorial SendTrackingData") != std::string::npos) return true;
        return false;
    }));
    EXPECT_EQ(tutorial()->getCurrentStep(), 1);
    step()->end();
    EXPECT_EQ(tutorial()->getCurrentStep(), 2);
}

// Each check on a snapshot's checkpoints; the sequence that starts shows in the tracking's `step`
// (the sequences' steps are not registered here, so each ends at once with one request).
TEST_F(TutorialRoad, StartChecksFollowTheCheckpoints) {
    struct Case {
        const char* label;
        json checkpoints;
        std::function<void(game::controller::Tutorial&)> check;
        // Empty when the check must start nothing, which is then read from the absence of any
        // tracking request.
        std::optional<int> started;  // sequence id
    };
    const json named = {{"1", {1}}};
    // The case "end finish missing the shrine" has the same groups without "11", so that one group
    // decides between sequence 21 and none.
    const json allButEnd = {{"1", {1}}, {"3", {1}}, {"4", {1}}, {"5", {1}}, {"6", {1}}, {"9", {1}}, {"10", {1}}, {"11", {1}}, {"13", {1}}};
    // Neighbouring cases differ by few checkpoints to pin down what each check looks at. For the
    // mine, group 6 with {1} leads to sequence 9, {1, 2} to 11, and {1, 2, 4} to none.
    const std::vector<Case> cases = {
        {"deck building not done", named, [](auto& t) { t.checkDeckBuildingState(); }, 7},
        {"deck building done", {{"1", {1}}, {"5", {1}}}, [](auto& t) { t.checkDeckBuildingState(); }, std::nullopt},
        {"mine 1 not done", named, [](auto& t) { t.checkMineTutorialState(); }, 8},
        {"mine 1 done, a find in the mine", {{"1", {1}}, {"6", {1}}}, [](auto& t) { t.checkMineTutorialState(); }, 9},
        {"mine 1, 2 done, a find of quality 3", {{"1", {1}}, {"6", {1, 2}}}, [](auto& t) { t.checkMineTutorialState(); }, 11},
        {"mine 1, 2, 4 done", {{"1", {1}}, {"6", {1, 2, 4}}}, [](auto& t) { t.checkMineTutorialState(); }, std::nullopt},
        {"card upgrade not done", named, [](auto& t) { t.checkCardUpgradeState(); }, 6},
        {"campaign, false", named, [](auto& t) { EXPECT_TRUE(t.checkCampaignState(false)); }, std::nullopt},
        {"campaign, true", named, [](auto& t) { EXPECT_TRUE(t.checkCampaignState(true)); }, 12},
        {"campaign done", {{"1", {1}}, {"8", {1}}}, [](auto& t) { EXPECT_FALSE(t.checkCampaignState(true)); }, std::nullopt},
        {"gold not collected", named, [](auto& t) { t.checkGoldCollectionState(); }, 13},
        {"post name input", named, [](auto& t) { t.checkPostNameInputState(); }, 25},
        {"booster before card upgrade", named, [](auto& t) { t.checkBoosterState(); }, std::nullopt},
        {"booster after card upgrade", {{"1", {1}}, {"4", {1}}}, [](auto& t) { t.checkBoosterState(); }, 5},
        {"end open", {{"1", {1}}, {"3", {1}}, {"4", {1}}}, [](auto& t) { t.checkEndState(); }, 22},
        {"end finish", allButEnd, [](auto& t) { t.checkEndState(); }, 21},
        {"end finish missing the shrine", {{"1", {1}}, {"3", {1}}, {"4", {1}}, {"5", {1}}, {"6", {1}}, {"9", {1}}, {"10", {1}}, {"13", {1}}},
         [](auto& t) { t.checkEndState(); }, std::nullopt},
        {"all done", {{"1", {1}}, {"13", {1, 2}}}, [](auto& t) { t.checkEndState(); }, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        reachCity(c.checkpoints);
        // Taken once the city's own start checks are through, so the first tracking request after
        // it belongs to the check under test.
        const std::size_t from = server->calls().size();
        c.check(*tutorial());
        if (c.started) {
            ASSERT_TRUE(waitFor("Tutorial.trackStep", 1, from));
            EXPECT_EQ(sent("Tutorial.trackStep", from).front()["step"], *c.started);
        } else {
            // A request that must not come cannot be waited for; the client gets 2000 ms in which
            // it would have been sent.
            settle(2000);
            EXPECT_TRUE(sent("Tutorial.trackStep", from).empty());
        }
        // Checkpoints are read at start-up, so each case needs a new client and server. The
        // fixture is taken down and set up by hand, in this order, which leaves it set up after
        // the last case for the framework's own TearDown().
        TearDown();
        SetUp();
    }
}

TEST_F(TutorialRoad, AStepWhoseSceneWasRemovedByAMemoryWarningEndsCleanly) {
    reachCity();
    // The test's pointer keeps the scene object alive after the view manager has dropped it, so
    // its view can still be examined.
    auto city = game()->view->getScene("city");
    ASSERT_NE(city, nullptr);
    auto sign = platform::Rect::create(120, 40);
    city->view()->insert(sign);
    ASSERT_TRUE(tutorial()->startTutorial("probe"));
    // The step now holds an object that belongs to the city's view, the one that is about to
    // disappear.
    step()->lift(sign);
    game()->view->redirect("campaign.world", {.time = 0});
    pump([&] { return scene() == "game.campaign.world"; });
    // The city is no longer the current scene by now, which lets the memory warning remove it
    // while the step is still running.
    engine->runtime().events().dispatchEvent(platform::Event{platform::event::MEMORY_WARNING});
    EXPECT_EQ(game()->view->getScene("city"), nullptr);
    EXPECT_TRUE(city->view() == nullptr || city->view()->isRemoved());
    // Ending the step would normally hand the lifted object back to its parent. With the parent
    // gone it has to be removed instead, and the sequence still moves on to step 2.
    step()->end();
    EXPECT_TRUE(sign->isRemoved());
    EXPECT_EQ(tutorial()->getCurrentStep(), 2);
    tutorial()->finishCurrentTutorial();
    settle(2000);
    // The memory warning itself is reported; nothing else is.
    for (const auto& [endpoint, report] : server->errorReports())
        if (report.value("message", "") != "[warning] Memory") ADD_FAILURE() << report.dump();
}

TEST_F(TutorialRoad, AResumeAfterMoreThan30SecondsWithTheCombatSceneLoadedEndsTheCombatAsLostAndRestarts) {
    // Both sides of the limit: exactly 30 seconds still continues the combat, 31 ends it.
    for (const int seconds : {30, 31}) {
        SCOPED_TRACE(seconds);
        reachCity();
        // A tutorial combat whose scene is still loaded.
        game()->view->scenes["combat"] = std::make_shared<core::application::view::Scene>("game", "combat");
        auto campaign = game()->getModel<game::model::Campaign>("campaign");
        // Starts as won, so a false afterwards can only come from the resume and an unchanged true
        // shows that the combat was left alone.
        campaign->lastPvECombatWon = true;
        game()->getController<game::controller::Combat>("combat")->setIsPveMatch(true);
        int gameDestroyed = 0;
        // The event is sent for every application that is destroyed; only the game's is counted,
        // as the sign of a restart. The counter is captured by reference and stays in scope until
        // TearDown() below has run.
        engine->runtime().events().addEventListener(core::Application::DESTROY_EVENT, [&](const platform::Event& e) {
            gameDestroyed += e.data.value("application", "") == "game";
            return false;
        });
        core::suspendResumeHandler()->onSuspend();
        // The time away is measured on the manual clock, so the pause needs no real waiting.
        engine->runtime().advance(seconds * 1000.0);
        core::suspendResumeHandler()->onResume();
        settle(3000);
        // The combat ended as lost.
        EXPECT_EQ(campaign->lastPvECombatWon, seconds > 30 ? std::optional<bool>(false) : std::optional<bool>(true));
        EXPECT_EQ(gameDestroyed > 0, seconds > 30);
        TearDown();
        SetUp();
    }
}

}  // namespace
