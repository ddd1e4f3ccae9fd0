/*
 * Checks the runtime's main loop and what hangs on it: frame boundaries, the order of work within
 * a frame, the guard around callbacks, error reports, the current runtime and the two kinds of
 * clock. With a manual clock, time moves when a test calls advance, advanceFrames or sets the
 * clock, so frame counts and times can be compared with exact numbers. With the real clock, run()
 * drives the loop until quit or a limit, and the checks there are bounds. An exception from a
 * callback becomes an event on the runtime's dispatcher, and goes to stderr if no listener handles
 * it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/ProgrammingError.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/TracedError.h"

using namespace platform;

// Named, exported functions that raise, so that a stack trace can name them.
__attribute__((noinline)) void orvTraceRaisesProgrammingError() { throw core::ProgrammingError("wrong call"); }
__attribute__((noinline)) void orvTraceRaisesLogicError() { throw LogicError("broken precondition"); }
__attribute__((noinline)) void orvTraceRaisesRuntimeError() { throw std::runtime_error("plain"); }

namespace {

class RuntimeTest : public ::testing::Test {
protected:
    Runtime rt{RuntimeOptions{.manualClock = true}};
};

TEST_F(RuntimeTest, FramesAtThirtyPerSecondUnderAdvance) {
    std::vector<double> times;
    std::vector<std::uint64_t> numbers;
    rt.events().addEventListener(event::ENTER_FRAME, [&](const Event& e) {
        times.push_back(e.data["time"].get<double>());
        numbers.push_back(e.data["frame"].get<std::uint64_t>());
        // While a frame runs, the clock stands at that frame's boundary and not yet at the end of
        // the whole advance.
        EXPECT_DOUBLE_EQ(e.data["time"].get<double>(), rt.nowMs());
        return false;
    });
    rt.advance(1000);
    ASSERT_EQ(times.size(), 30u);
    for (std::size_t k = 0; k < times.size(); ++k) {
        // Frame numbers start at 1: the first frame comes at 33.3 ms and the thirtieth at 1000 ms,
        // which the advance still includes.
        EXPECT_NEAR(times[k], (k + 1) * 1000.0 / 30, 1e-9) << k;
        EXPECT_EQ(numbers[k], k + 1);
    }
    EXPECT_DOUBLE_EQ(rt.frameIntervalMs(), 1000.0 / 30);
    rt.advance(20);  // crosses no boundary
    EXPECT_EQ(times.size(), 30u);
    // The clock is at 1020 here, so the frames fall at 1033.3 and 1066.7; two intervals counted
    // from now would end at 1086.7.
    rt.advanceFrames(2);  // to the next two boundaries, not 2 intervals from now
    ASSERT_EQ(times.size(), 32u);
    EXPECT_NEAR(times.back(), 32 * 1000.0 / 30, 1e-9);
    EXPECT_NEAR(rt.nowMs(), 32 * 1000.0 / 30, 1e-9);
}

TEST_F(RuntimeTest, ClockSetByHandDropsMissedFramesAndFiresLateTimersOnce) {
    int frames = 0;
    rt.addFrameHook(0, [&](double) { ++frames; });
    std::vector<double> timerTimes;
    rt.timers().performWithDelay(100, [&](const TimerEvent& e) { timerTimes.push_back(e.time); });
    // Setting the clock jumps over 30 boundaries without running them. The next frame is number
    // 31, at 1033.3 ms, and the hook runs once rather than 31 times. The timer due at 100 fires
    // once too, and its event carries 1010, the time the clock was set to, not its old deadline.
    rt.manualClock()->set(1010);
    rt.advanceFrames(1);
    EXPECT_EQ(frames, 1);
    EXPECT_NEAR(rt.nowMs(), 31 * 1000.0 / 30, 1e-9);
    EXPECT_EQ(timerTimes, (std::vector<double>{1010}));
}

TEST_F(RuntimeTest, AFramePassRunsTimersThenTransitionsThenHooksInOrder) {
    std::vector<std::string> order;
    // Logs each value the transition writes, so its place among the timers and hooks becomes
    // visible.
    struct Probe : Tweenable {
        std::vector<std::string>* order;
        bool tweenGet(std::string_view, double& v) const override { v = 0; return true; }
        bool tweenSet(std::string_view, double) override { order->push_back("transition"); return true; }
        bool tweenAlive() const override { return true; }
    };
    auto probe = std::make_shared<Probe>();
    probe->order = &order;
    TransitionParams p;
    p.properties = {{"x", 1}};
    // Far longer than one frame, so the transition is still running when the pass is compared.
    p.time = 10'000;
    rt.transitions().to(probe, p);
    rt.addFrameHook(5, [&](double) { order.push_back("hook 5"); });
    rt.addFrameHook(-10, [&](double) { order.push_back("hook -10"); });
    rt.addFrameHook(0, [&](double) { order.push_back("hook 0"); });
    rt.addFrameHook(-10, [&](double) { order.push_back("hook -10 later"); });
    rt.events().addEventListener(event::ENTER_FRAME, [&](const Event&) { order.push_back("enterFrame"); return false; });
    // Due exactly at the first boundary, so it belongs to the same pass as the hooks. Everything
    // is registered in a mixed order on purpose: hooks sort by their number, equal numbers keep
    // the order of addition, and enterFrame comes between -10 and 0.
    rt.timers().performWithDelay(rt.frameIntervalMs(), [&](const TimerEvent&) { order.push_back("timer"); });
    rt.advanceFrames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"timer", "transition", "hook -10", "hook -10 later", "enterFrame",
                                               "hook 0", "hook 5"}));
}

TEST_F(RuntimeTest, HooksRemovedDuringAFrameAreNotCalledAndAddedOnesWaitForTheNext) {
    std::vector<std::string> order;
    // Declared ahead of the first hook, which holds it by reference, since the id is known only
    // after the second hook is added.
    Runtime::HookId second = 0;
    rt.addFrameHook(1, [&](double) {
        order.push_back("first");
        rt.removeFrameHook(second);
        rt.addFrameHook(3, [&](double) { order.push_back("added"); });
    });
    second = rt.addFrameHook(2, [&](double) { order.push_back("second"); });
    rt.advanceFrames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"first"}));
    order.clear();
    // The first hook adds another "added" hook in this frame as well, but that one waits for the
    // third frame, so the label appears once. It also removes an id that is already gone, without
    // effect on the others.
    rt.advanceFrames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "added"}));
}

TEST_F(RuntimeTest, ExceptionInATimerIsReportedAndTheNextTimerStillFires) {
    std::vector<nlohmann::json> reports;
    rt.events().addEventListener(event::UNHANDLED_ERROR, [&](const Event& e) {
        reports.push_back(e.data);
        return true;
    });
    bool nextFired = false;
    rt.timers().performWithDelay(10, [](const TimerEvent&) { throw std::runtime_error("boom in timer"); });
    // Same deadline as the throwing timer but started later, so it fires right after it and shows
    // that the pass went on.
    rt.timers().performWithDelay(10, [&](const TimerEvent&) { nextFired = true; });
    rt.advance(20);
    EXPECT_TRUE(nextFired);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0]["errorMessage"], "boom in timer");
    const std::string trace = reports[0]["stackTrace"].get<std::string>();
    EXPECT_FALSE(trace.empty());
    EXPECT_NE(trace.find('\n'), std::string::npos);
}

TEST_F(RuntimeTest, TheReportedStackIsTheOneWhereTheErrorWasRaised) {
    struct Case {
        void (*raise)();
        const char* message;
        bool namesRaiser;  // exceptions without a stack of their own get the guard's
    };
    const Case cases[] = {
        {orvTraceRaisesProgrammingError, "wrong call", true},
        {orvTraceRaisesLogicError, "broken precondition", true},
        {orvTraceRaisesRuntimeError, "plain", false},
    };
    for (const Case& c : cases) {
        std::vector<nlohmann::json> reports;
        const auto id = rt.events().addEventListener(event::UNHANDLED_ERROR, [&](const Event& e) {
            reports.push_back(e.data);
            return true;
        });
        // Raised from a timer, so that the stack holds both the raising function and the loop that
        // called the timer.
        rt.timers().performWithDelay(10, [&c](const TimerEvent&) { c.raise(); });
        rt.advance(20);
        // The listener refers to this round's reports, so it must go before they do; left in
        // place, it would also run in the next round.
        rt.events().removeEventListener(id);
        ASSERT_EQ(reports.size(), 1u) << c.message;
        EXPECT_EQ(reports[0]["errorMessage"], c.message);
        const std::string trace = reports[0]["stackTrace"].get<std::string>();
        EXPECT_NE(trace.find("Runtime::advance"), std::string::npos) << trace;  // symbol names, not addresses
        // No path of the build machine, and an address only on a frame without a symbol.
        EXPECT_EQ(trace.find(ORV_BINARY_DIR), std::string::npos) << trace;
        std::istringstream frames(trace);
        for (std::string frame; std::getline(frames, frame);)
            if (frame.find(": ??") == std::string::npos) EXPECT_EQ(frame.find("[0x"), std::string::npos) << frame;
        // Compared in both directions: a plain std::runtime_error must not name its raiser,
        // because its trace is taken where the guard caught it.
        EXPECT_EQ(trace.find("orvTraceRaises") != std::string::npos, c.namesRaiser) << c.message << "\n" << trace;
        // Innermost first: the raising frame comes before the loop that called it.
        if (c.namesRaiser) {
            EXPECT_LT(trace.find("orvTraceRaises"), trace.find("Runtime::advance")) << trace;
        }
    }
}

TEST_F(RuntimeTest, EveryKindOfCallbackIsGuarded) {
    int reports = 0;
    rt.events().addEventListener(event::UNHANDLED_ERROR, [&](const Event&) { ++reports; return true; });
    struct Target : Tweenable {
        double x = 0;
        bool tweenGet(std::string_view, double& v) const override { v = x; return true; }
        bool tweenSet(std::string_view, double v) override { x = v; return true; }
        bool tweenAlive() const override { return true; }
    };
    auto target = std::make_shared<Target>();
    TransitionParams p;
    p.properties = {{"x", 10}};
    p.time = 50;
    p.onStart = [] { throw std::runtime_error("start"); };
    // The guard therefore has to catch every type, or this would escape from the frame loop.
    p.onComplete = [] { throw 42; };  // not even a std::exception
    rt.transitions().to(target, p);
    rt.addFrameHook(1, [](double) { throw std::logic_error("hook"); });
    rt.events().addEventListener("custom", [](const Event&) -> bool { throw std::runtime_error("listener"); });
    bool laterListener = false;
    rt.events().addEventListener("custom", [&](const Event&) { laterListener = true; return false; });
    rt.advanceFrames(2);  // 66 ms: start, complete, two hook runs
    // The transition still reaches its end value although its start and completion callbacks both
    // throw.
    EXPECT_EQ(target->x, 10);
    EXPECT_EQ(reports, 4);
    rt.events().dispatchEvent(Event{"custom"});
    EXPECT_TRUE(laterListener);
    EXPECT_EQ(reports, 5);
    // The guard returns false when the function threw and true when it returned normally; the
    // throw adds the sixth report.
    EXPECT_FALSE(rt.guard([] { throw std::runtime_error("direct"); }));
    EXPECT_TRUE(rt.guard([] {}));
    EXPECT_EQ(reports, 6);
}

TEST_F(RuntimeTest, UnhandledErrorsGoToStderr) {
    struct Case { const char* name; bool listen; bool handles; bool listenerThrows; bool printed; };
    const Case cases[] = {
        {"no listener", false, false, false, true},
        {"listener declines", true, false, false, true},
        {"listener handles", true, true, false, false},
        {"listener throws", true, true, true, true},  // its own error is printed, and the original
    };
    for (const Case& c : cases) {
        // A runtime per case, so that no listener of an earlier case can handle the error. It is
        // newer than the fixture's and thus the current one while it lives.
        Runtime local{RuntimeOptions{.manualClock = true}};
        int seen = 0;
        if (c.listen)
            local.events().addEventListener(event::UNHANDLED_ERROR, [&](const Event&) {
                ++seen;
                // Thrown before the return, so handles has no effect in that case. The second
                // error must not be dispatched to this listener again, or seen would pass 1 and
                // the reports could go on without end.
                if (c.listenerThrows) throw std::runtime_error("listener failed too");
                return c.handles;
            });
        ::testing::internal::CaptureStderr();
        local.guard([] { throw std::runtime_error("the original"); }, "test");
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(seen, c.listen ? 1 : 0) << c.name;  // no report loop
        EXPECT_EQ(err.find("the original") != std::string::npos, c.printed) << c.name << err;
        EXPECT_EQ(err.find("listener failed too") != std::string::npos, c.listenerThrows) << c.name << err;
    }
}

// Uses no fixture, since a runtime held by one would already exist at the first check.
TEST(RuntimeCurrent, IsTheMostRecentLiveRuntime) {
    EXPECT_FALSE(Runtime::exists());
    EXPECT_THROW(Runtime::current(), std::logic_error);
    {
        Runtime outer{RuntimeOptions{.manualClock = true}};
        EXPECT_EQ(&runtime(), &outer);
        {
            auto inner = std::make_unique<Runtime>(RuntimeOptions{.manualClock = true});
            EXPECT_EQ(&runtime(), inner.get());
            auto third = std::make_unique<Runtime>(RuntimeOptions{.manualClock = true});
            inner.reset();  // not the newest: the newest stays current
            EXPECT_EQ(&runtime(), third.get());
        }
        // The third runtime died with the inner scope. The one reset earlier must not come back as
        // current, so the outer one takes over.
        EXPECT_EQ(&runtime(), &outer);
    }
    EXPECT_FALSE(Runtime::exists());
}

TEST(RuntimeClock, ManualWallClockFollowsTheMilliseconds) {
    Runtime rt{RuntimeOptions{.manualClock = true}};
    ASSERT_NE(rt.manualClock(), nullptr);
    rt.manualClock()->setEpochStart(2'000'000'000);
    EXPECT_EQ(rt.epochSeconds(), 2'000'000'000);
    rt.advance(2500);
    // Whole seconds, rounded down: 2500 ms after the start is 2.5 s, which adds 2.
    EXPECT_EQ(rt.epochSeconds(), 2'000'000'002);
    EXPECT_DOUBLE_EQ(rt.nowMs(), 2500);
    // Time cannot go backwards, and run() needs the real clock; advance() in turn refuses the real
    // clock, as the next test shows.
    EXPECT_THROW(rt.advance(-1), std::invalid_argument);
    EXPECT_THROW(rt.run(10), std::logic_error);
}

TEST(RuntimeClock, RealClockRunsFramesUntilQuit) {
    Runtime rt;
    EXPECT_EQ(rt.manualClock(), nullptr);
    EXPECT_THROW(rt.advance(1), std::logic_error);
    const std::int64_t wall = rt.epochSeconds();
    EXPECT_GT(wall, 1'600'000'000);  // a real date, not a counter from zero
    int frames = 0;
    rt.addFrameHook(0, [&](double) { ++frames; });
    bool fired = false;
    // Ends the loop from inside a pass. The limit of 10 seconds given to run() only bounds the
    // test if quit should fail.
    rt.timers().performWithDelay(50, [&](const TimerEvent&) {
        fired = true;
        rt.quit();
    });
    rt.run(10'000);
    EXPECT_TRUE(fired);
    EXPECT_TRUE(rt.quitting());
    EXPECT_GE(rt.nowMs(), 50);
    EXPECT_LT(rt.nowMs(), 10'000);  // quit ended it, not the limit
    EXPECT_GE(frames, 1);
}

TEST(RuntimeClock, RealClockRunStopsAtTheLimit) {
    Runtime rt;
    int frames = 0;
    rt.addFrameHook(0, [&](double) { ++frames; });
    rt.run(100);
    EXPECT_GE(rt.nowMs(), 100);
    EXPECT_GE(frames, 1);
    // Reaching the limit is not a quit: run() returns and the flag stays false.
    EXPECT_FALSE(rt.quitting());
}

TEST(RuntimeShutdown, CallbacksDyingWithTheRuntimeMayStillReachIt) {
    // What a callback holds may, when destroyed, cancel its own timers and transitions.
    struct Owner {
        ~Owner() {
            runtime().timers().cancelTag("owner");
            runtime().transitions().cancelTag("owner");
            runtime().events().removeAllListeners("owner");
        }
    };
    auto rt = std::make_unique<Runtime>(RuntimeOptions{.manualClock = true});
    for (int i = 0; i < 10; ++i) {
        // Shared by a timer, a hook and a listener. The local pointer goes at the end of the
        // round, so the owner dies when the runtime drops the last of the three callbacks.
        auto owner = std::make_shared<Owner>();
        rt->timers().performWithDelay(100, [owner](const TimerEvent&) {}, 1, "owner");
        rt->addFrameHook(i, [owner](double) {});
        rt->events().addEventListener("owner", [owner](const Event&) { return false; });
    }
    rt.reset();
    EXPECT_FALSE(Runtime::exists());
}

}  // namespace
