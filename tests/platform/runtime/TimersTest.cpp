/*
 * Checks the timers of a runtime: when they fire, in what order, and how cancelling, pausing and
 * tags act on them, also from inside a callback. A test starts timers, moves the manual clock with
 * advance, and compares the recorded firings with a list of name, time and count. advance stops at
 * each deadline on its way, so the recorded times are the deadlines themselves and can be compared
 * exactly. A callback that throws fails the test through the fixture's listener for unhandled
 * errors.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/runtime/Runtime.h"

using namespace platform;

namespace {

struct Fire {
    std::string who;
    double time;
    int count;
    bool operator==(const Fire&) const = default;
};

// Found by GoogleTest through the type's namespace, so a failed comparison prints firings such as
// a@100#1 instead of raw bytes.
void PrintTo(const Fire& f, std::ostream* os) { *os << f.who << "@" << f.time << "#" << f.count; }

class TimersTest : public ::testing::Test {
protected:
    Runtime rt{RuntimeOptions{.manualClock = true}};
    // A callback that fails here would otherwise only be reported, and the test could pass.
    EventDispatcher::ListenerId noErrors = rt.events().addEventListener(event::UNHANDLED_ERROR, [](const Event& e) {
        ADD_FAILURE() << "unhandled error: " << e.data.dump();
        return true;
    });
    std::vector<Fire> fired;

    // The callback also checks that the time in the event is the time of the clock during the
    // call. It holds the fixture, not a copy of the list.
    Timers::Fn record(std::string who) {
        return [this, who](const TimerEvent& e) {
            EXPECT_DOUBLE_EQ(e.time, rt.nowMs());
            fired.push_back({who, e.time, e.count});
        };
    }
};

TEST_F(TimersTest, RepeatingTimerFiresAtExactDeadlinesWhateverTheStepSize) {
    // Each list adds up to 1000 ms. The first passes all three deadlines in one step, the second
    // meets 100 exactly with 7 + 93, and the third steps from deadline to deadline.
    for (const std::vector<double>& steps : {std::vector<double>{1000}, {7, 93, 0.5, 299.5, 600}, {100, 100, 100, 700}}) {
        Runtime local{RuntimeOptions{.manualClock = true}};
        std::vector<double> times;
        local.timers().performWithDelay(100, [&](const TimerEvent& e) { times.push_back(local.nowMs()); EXPECT_EQ(e.count, static_cast<int>(times.size())); }, 3);
        for (double s : steps) local.advance(s);
        EXPECT_EQ(times, (std::vector<double>{100, 200, 300})) << "steps of " << steps.size();
        EXPECT_EQ(local.timers().pendingCount(), 0u);
    }
}

TEST_F(TimersTest, ForeverIterationsKeepFiring) {
    for (int iterations : {0, -1}) {
        fired.clear();
        TimerHandle h = rt.timers().performWithDelay(100, record("t"), iterations);
        // The firing at the end of the advance is included: 100, 200 and so on up to 1000 relative
        // to the start make ten.
        rt.advance(1000);
        EXPECT_EQ(fired.size(), 10u) << "iterations " << iterations;
        EXPECT_TRUE(rt.timers().isPending(h));
        // Stops the timer before the next round, where it would otherwise add its own firings to
        // the list.
        EXPECT_TRUE(rt.timers().cancel(h));
    }
}

TEST_F(TimersTest, EqualDeadlinesFireInStartOrder) {
    rt.timers().performWithDelay(100, record("a"));
    rt.timers().performWithDelay(100, record("b"));
    rt.advance(50);
    // Started at 50 with a delay of 50, so it shares the deadline 100 with a and b and comes after
    // them.
    rt.timers().performWithDelay(50, record("c"));
    rt.timers().performWithDelay(10, record("d"));
    rt.advance(100);
    EXPECT_EQ(fired, (std::vector<Fire>{{"d", 60, 1}, {"a", 100, 1}, {"b", 100, 1}, {"c", 100, 1}}));
}

TEST_F(TimersTest, RepeatingTimersKeepStartOrderOnSharedDeadlines) {
    // Started first, so it stays ahead of "fast" at 20 and 40, even though "fast" had been set
    // again at 10 and 30 in the meantime.
    rt.timers().performWithDelay(20, record("slow"), 2);
    rt.timers().performWithDelay(10, record("fast"), 4);
    rt.advance(40);
    EXPECT_EQ(fired, (std::vector<Fire>{{"fast", 10, 1}, {"slow", 20, 1}, {"fast", 20, 2}, {"fast", 30, 3},
                                        {"slow", 40, 2}, {"fast", 40, 4}}));
}

TEST_F(TimersTest, ZeroDelayFiresOnTheNextPassOnly) {
    rt.timers().performWithDelay(0, record("outside"));
    EXPECT_TRUE(fired.empty());
    // Moving by nothing still makes a pass, which is what a zero delay waits for.
    rt.advance(0);
    ASSERT_EQ(fired, (std::vector<Fire>{{"outside", 0, 1}}));

    fired.clear();
    rt.timers().performWithDelay(10, [&](const TimerEvent&) {
        fired.push_back({"parent", rt.nowMs(), 1});
        rt.timers().performWithDelay(0, record("child"));
        EXPECT_EQ(fired.size(), 1u);  // not within this pass
    });
    rt.advance(10);
    // The pass at 10 ms fires the parent; the end of advance() is a later pass at the same time.
    EXPECT_EQ(fired, (std::vector<Fire>{{"parent", 10, 1}, {"child", 10, 1}}));
}

TEST_F(TimersTest, RepeatingZeroDelayFiresOncePerPassAndDoesNotStallAdvance) {
    int count = 0;
    // Its next deadline is always now. If that counted as due within the same pass, advance would
    // never get past the first instant.
    rt.timers().performWithDelay(0, [&](const TimerEvent&) { ++count; }, 0);
    rt.advance(100);  // passes at the frame boundaries 33.3, 66.7 and 100
    EXPECT_EQ(count, 3);
    rt.step();
    EXPECT_EQ(count, 4);
}

TEST_F(TimersTest, TimerCancelledByAnotherOfTheSamePassDoesNotFire) {
    // Held by reference in the killer's callback and filled in below, before the clock moves.
    TimerHandle victim;
    rt.timers().performWithDelay(50, [&](const TimerEvent& e) {
        fired.push_back({"killer", e.time, e.count});
        EXPECT_TRUE(rt.timers().cancel(victim));
        // The second cancel finds nothing left to cancel and says so by returning false.
        EXPECT_FALSE(rt.timers().cancel(victim));
    });
    victim = rt.timers().performWithDelay(50, record("victim"));
    rt.advance(200);
    EXPECT_EQ(fired, (std::vector<Fire>{{"killer", 50, 1}}));
    EXPECT_FALSE(rt.timers().isPending(victim));
}

TEST_F(TimersTest, PauseKeepsTheRemainingTime) {
    TimerHandle h = rt.timers().performWithDelay(100, record("t"), 2);
    rt.advance(30);
    EXPECT_TRUE(rt.timers().pause(h));
    EXPECT_FALSE(rt.timers().pause(h));
    EXPECT_TRUE(rt.timers().isPending(h));
    rt.advance(500);
    EXPECT_TRUE(fired.empty());
    // Resumed at 530 with 70 ms left, so it fires at 600. The 500 ms spent paused do not count.
    EXPECT_TRUE(rt.timers().resume(h));
    EXPECT_FALSE(rt.timers().resume(h));
    rt.advance(1000);
    // 70 ms were left; the repeat follows a full delay later.
    EXPECT_EQ(fired, (std::vector<Fire>{{"t", 600, 1}, {"t", 700, 2}}));
}

TEST_F(TimersTest, TagsCancelPauseAndResumeOnlyTheirTimers) {
    rt.timers().performWithDelay(100, record("a1"), 1, "a");
    rt.timers().performWithDelay(100, record("b1"), 1, "b");
    rt.timers().performWithDelay(200, record("a2"), 1, "a");
    rt.timers().performWithDelay(200, record("c1"), 1, "c");
    rt.timers().pauseTag("a");
    rt.timers().cancelTag("b");
    rt.timers().cancelTag("");  // no tag names no timer
    rt.advance(300);
    EXPECT_EQ(fired, (std::vector<Fire>{{"c1", 200, 1}}));
    // Paused timers still count as pending; these are a1 and a2, with 100 and 200 ms left.
    EXPECT_EQ(rt.timers().pendingCount(), 2u);
    // Resumed at 300, so the remaining times lead to 400 and 500.
    rt.timers().resumeTag("a");
    rt.advance(300);
    EXPECT_EQ(fired, (std::vector<Fire>{{"c1", 200, 1}, {"a1", 400, 1}, {"a2", 500, 1}}));
    EXPECT_EQ(rt.timers().pendingCount(), 0u);
}

TEST_F(TimersTest, TimerCanCancelOrPauseItselfFromItsCallback) {
    TimerHandle self;
    self = rt.timers().performWithDelay(10, [&](const TimerEvent& e) {
        fired.push_back({"self", e.time, e.count});
        if (e.count == 2) {
            EXPECT_TRUE(rt.timers().cancel(self));
        }
    }, 0);
    TimerHandle pauser;
    pauser = rt.timers().performWithDelay(15, [&](const TimerEvent& e) {
        fired.push_back({"pauser", e.time, e.count});
        EXPECT_TRUE(rt.timers().pause(pauser));
    }, 0);
    rt.advance(100);
    EXPECT_EQ(fired, (std::vector<Fire>{{"self", 10, 1}, {"pauser", 15, 1}, {"self", 20, 2}}));
    EXPECT_FALSE(rt.timers().isPending(self));
    // Resumed at 100 with its whole 15 ms ahead, so it fires at 115, and the count goes on from 1
    // to 2.
    EXPECT_TRUE(rt.timers().resume(pauser));  // its full delay was left
    rt.advance(15);
    EXPECT_EQ(fired.back(), (Fire{"pauser", 115, 2}));
}

TEST_F(TimersTest, LastFiringIsNoLongerPendingAndStaleHandlesStayDead) {
    TimerHandle first;
    first = rt.timers().performWithDelay(10, [&](const TimerEvent&) {
        // A timer on its last firing is already off the list when its callback runs, so it can no
        // longer be cancelled from there.
        EXPECT_FALSE(rt.timers().isPending(first));
        EXPECT_FALSE(rt.timers().cancel(first));
    });
    rt.advance(10);
    // A new timer may reuse the storage of the finished one; the old handle must not reach it.
    TimerHandle second = rt.timers().performWithDelay(10, record("second"));
    EXPECT_NE(first, second);
    EXPECT_FALSE(rt.timers().cancel(first));
    EXPECT_FALSE(rt.timers().pause(first));
    rt.advance(10);
    EXPECT_EQ(fired, (std::vector<Fire>{{"second", 20, 1}}));
}

TEST_F(TimersTest, TimersStartedInsideCallbacksSurviveStorageGrowth) {
    int children = 0;
    rt.timers().performWithDelay(10, [&](const TimerEvent& e) {
        for (int i = 0; i < 200; ++i) rt.timers().performWithDelay(5, [&](const TimerEvent&) { ++children; });
        // The event is read after 200 timers were started, so neither it nor the running callback
        // may be lost when the storage grows. Two firings with 200 children each give 400.
        fired.push_back({"parent", e.time, e.count});
    }, 2);
    rt.advance(100);
    EXPECT_EQ(fired, (std::vector<Fire>{{"parent", 10, 1}, {"parent", 20, 2}}));
    EXPECT_EQ(children, 400);
}

TEST_F(TimersTest, ManyCancelledAndPausedTimersLeaveTheRestInOrder) {
    std::vector<TimerHandle> handles;
    std::vector<double> times;
    for (int i = 0; i < 300; ++i)
        handles.push_back(rt.timers().performWithDelay(1000.0 - i, [&](const TimerEvent& e) { times.push_back(e.time); }));
    std::vector<double> expected;
    for (int i = 0; i < 300; ++i) {
        if (i % 5 == 0) {
            expected.push_back(1000.0 - i);
        } else if (i % 5 == 1) {
            EXPECT_TRUE(rt.timers().pause(handles[i]));
        } else {
            EXPECT_TRUE(rt.timers().cancel(handles[i]));
        }
    }
    // Reaches 500, before the earliest deadline of 701, so nothing has fired when the paused
    // timers resume.
    rt.advance(500);
    for (int i = 1; i < 300; i += 5) {
        EXPECT_TRUE(rt.timers().resume(handles[i]));
        // Paused at time 0 with 1000 - i left and resumed at 500: timer 1 moves from 999 to 1499.
        expected.push_back(1500.0 - i);
    }
    std::sort(expected.begin(), expected.end());
    rt.advance(2000);
    EXPECT_EQ(times, expected);
}

TEST_F(TimersTest, AMissingFunctionIsRefused) {
    EXPECT_THROW(rt.timers().performWithDelay(10, nullptr), std::invalid_argument);
    // The refusal comes without leaving a timer behind.
    EXPECT_EQ(rt.timers().pendingCount(), 0u);
}

TEST_F(TimersTest, CancelAllStopsEverything) {
    rt.timers().performWithDelay(10, record("a"), 0);
    // Not yet fired, since a zero delay waits for the next pass, so cancelAll has to reach it too.
    rt.timers().performWithDelay(0, record("b"));
    rt.timers().cancelAll();
    rt.advance(100);
    EXPECT_TRUE(fired.empty());
    EXPECT_EQ(rt.timers().pendingCount(), 0u);
}

}  // namespace
