/*
 * Checks timers that are grouped by tag and can be cancelled, paused or resumed together. Each
 * timer appends its name to a shared list when it fires, and the manual clock makes that order
 * exact. Tests schedule timers, act on a tag or an id, advance the clock and compare the list.
 * Timers without a tag belong to a default group.
 */
#include <string>
#include <vector>

#include "RuntimeFixture.h"
#include "core/TaggedTimer.h"

namespace {

class TaggedTimerTest : public coretest::RuntimeTest {
protected:
    core::TaggedTimer::Listener mark(const std::string& name) {
        // The name is copied into the listener, because the timer fires after this call has
        // returned.
        return [this, name](const platform::TimerEvent&) { fired.push_back(name); };
    }
    std::vector<std::string> fired;
};

TEST_F(TaggedTimerTest, CancellingATagStopsItsTimersOnly) {
    auto& t = core::timer();
    t.performWithDelay(10, mark("a1"), "a");
    // With four arguments the third is the number of runs. This timer would fire at 20, 40 and 60
    // ms, so the later advance by 100 would reveal it if it had survived.
    t.performWithDelay(20, mark("a2"), 3, "a");
    t.performWithDelay(10, mark("b"), "b");
    t.performWithDelay(10, mark("untagged"));
    t.cancel("a");
    EXPECT_FALSE(t.hasGroup("a"));
    advance(100);
    EXPECT_EQ(fired, (std::vector<std::string>{"b", "untagged"}));
}

TEST_F(TaggedTimerTest, LaterTimerWithCancelledTagStartsNewGroup) {
    auto& t = core::timer();
    t.performWithDelay(10, mark("old"), "g");
    t.cancel("g");
    // The cancelled tag can be used again at once. The cancellation covers the timers present at
    // that moment, so the new one still fires.
    t.performWithDelay(10, mark("new"), "g");
    EXPECT_TRUE(t.hasGroup("g"));
    advance(10);
    EXPECT_EQ(fired, (std::vector<std::string>{"new"}));
}

TEST_F(TaggedTimerTest, CancelAllStopsTaggedAndUntaggedTimers) {
    auto& t = core::timer();
    t.performWithDelay(10, mark("tagged"), "x");
    // Zero runs means repeating without end, so this timer stops only by being cancelled.
    t.performWithDelay(10, mark("repeating"), 0, "y");
    t.performWithDelay(10, mark("default"));
    t.cancelAll();
    EXPECT_FALSE(t.hasGroup("x"));
    // The default group survives the cancellation even though its timers are gone, while other
    // groups disappear.
    EXPECT_TRUE(t.hasGroup(core::TaggedTimer::DEFAULT_TAG));
    advance(100);
    EXPECT_TRUE(fired.empty());
    t.performWithDelay(10, mark("after"));
    advance(10);
    EXPECT_EQ(fired, (std::vector<std::string>{"after"}));
}

TEST_F(TaggedTimerTest, IterationsAndCancelById) {
    auto& t = core::timer();
    auto forever = t.performWithDelay(10, mark("tick"), 0);
    t.performWithDelay(10, mark("twice"), 2);
    // Both timers fire at 10 and 20 ms, and the endless one also at 30. After its cancellation the
    // further 50 ms add nothing, which leaves three ticks.
    advance(30);
    t.cancel(forever);
    advance(50);
    EXPECT_EQ(std::count(fired.begin(), fired.end(), "tick"), 3);
    EXPECT_EQ(std::count(fired.begin(), fired.end(), "twice"), 2);
    EXPECT_FALSE(t.isPending(forever));
}

TEST_F(TaggedTimerTest, PauseAndResumeATagKeepTheRest) {
    auto& t = core::timer();
    t.performWithDelay(100, mark("p"), "p");
    advance(40);
    // At the pause 40 of the 100 ms have passed, so 60 remain. The 200 ms spent paused do not
    // count, and the timer fires 59 + 1 ms after the resume.
    t.pause("p");
    advance(200);
    EXPECT_TRUE(fired.empty());
    EXPECT_TRUE(t.hasGroup("p"));
    t.resume("p");
    advance(59);
    EXPECT_TRUE(fired.empty());
    advance(1);
    EXPECT_EQ(fired, (std::vector<std::string>{"p"}));
}

TEST_F(TaggedTimerTest, ANewRuntimeStartsWithEmptyGroups) {
    core::timer().performWithDelay(10, mark("old"), "stale");
    // The old timer is still pending when its runtime is destroyed. Neither the timer nor its
    // group may carry over, so core::timer() is called again rather than kept in a reference.
    rt.reset();
    platform::RuntimeOptions o;
    o.manualClock = true;
    rt = std::make_unique<platform::Runtime>(o);
    EXPECT_FALSE(core::timer().hasGroup("stale"));
    core::timer().performWithDelay(10, mark("fresh"), "stale");
    advance(10);
    EXPECT_EQ(fired, (std::vector<std::string>{"fresh"}));
}

}  // namespace
