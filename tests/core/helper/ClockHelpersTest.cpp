/*
 * Checks helpers that depend on time: a countdown, a once-a-second ticker, an id made from data
 * and clock second, and a queue of transitions. Two notions of time are in play. Loop time moves
 * with advance(), which carries the wall clock along, while jumpSeconds() moves the wall clock
 * alone, as after a suspension. The countdown and the ticker follow the wall clock but notice a
 * change only when the loop runs, and both stop on the destroy event.
 */
#include <map>
#include <string>
#include <vector>

#include "../RuntimeFixture.h"
#include "core/helper/Cooldown.h"
#include "core/helper/Ticker.h"
#include "core/helper/TransitionQueue.h"
#include "core/helper/UniqueId.h"

namespace {

using coretest::RuntimeTest;

class ClockHelpersTest : public RuntimeTest {
protected:
    // Moves the wall clock forward without running the loop, as a suspended application sees it.
    void jumpSeconds(std::int64_t s) {
        // The clock adds elapsed loop seconds to its start, so they are taken off before the jump
        // is added. At 1100 ms with start 1700000000 it reads 1700000001; a jump of 6 sets the
        // start to 1700000006 and the reading to 1700000007.
        auto* clock = rt->manualClock();
        clock->setEpochStart(clock->epochSeconds() - static_cast<std::int64_t>(clock->nowMs() / 1000.0) + s);
    }
    void destroyApplication() {
        platform::Event e;
        e.name = core::helper::DESTROY_APPLICATION_EVENT;
        rt->events().dispatchEvent(e);
    }
};

struct Tick {
    std::int64_t left;
    double at;
    // Lets whole vectors of ticks be compared; the times are matched exactly, without tolerance.
    bool operator==(const Tick&) const = default;
};

TEST_F(ClockHelpersTest, CooldownReportsEachSecondThenEnds) {
    core::helper::Cooldown cd;
    std::vector<Tick> ticks;
    std::vector<double> ends;
    cd.start({5, [&](std::int64_t s) { ticks.push_back({s, rt->nowMs()}); }, [&] { ends.push_back(rt->nowMs()); }});
    advance(7000);
    // The starting value 5 is not reported. The first report comes after one second with 4, and
    // the report of 0 shares its time with the end callback.
    EXPECT_EQ(ticks, (std::vector<Tick>{{4, 1000}, {3, 2000}, {2, 3000}, {1, 4000}, {0, 5000}}));
    EXPECT_EQ(ends, (std::vector<double>{5000}));
    EXPECT_FALSE(cd.isRunning());
}

TEST_F(ClockHelpersTest, CooldownStartedTwiceRunsOnce) {
    core::helper::Cooldown cd;
    std::vector<std::int64_t> ticks;
    int ends = 0;
    auto opts = core::helper::Cooldown::Options{3, [&](std::int64_t s) { ticks.push_back(s); }, [&] { ++ends; }};
    cd.start(opts);
    // The second start replaces the first. Two countdowns side by side would report each value
    // twice and end twice.
    cd.start(opts);
    advance(5000);
    EXPECT_EQ(ticks, (std::vector<std::int64_t>{2, 1, 0}));
    EXPECT_EQ(ends, 1);
}

TEST_F(ClockHelpersTest, CooldownAfterSuspendReportsCurrentRestOnce) {
    core::helper::Cooldown cd;
    std::vector<std::int64_t> ticks;
    int ends = 0;
    cd.start({10, [&](std::int64_t s) { ticks.push_back(s); }, [&] { ++ends; }});
    advance(1100);
    jumpSeconds(6);
    advance(200);
    // Second 1 gives 9. After the jump seven seconds have passed, so 3 is reported once and 8 to 4
    // are skipped.
    EXPECT_EQ(ticks, (std::vector<std::int64_t>{9, 3}));
    jumpSeconds(20);
    advance(200);
    // Now 27 of 10 seconds have passed: the overdue rest is reported as 10 - 27 = -17 rather than
    // cut to 0, and then the countdown ends.
    EXPECT_EQ(ticks, (std::vector<std::int64_t>{9, 3, -17}));
    EXPECT_EQ(ends, 1);
}

TEST_F(ClockHelpersTest, CooldownOfZeroSecondsReportsMinusOne) {
    core::helper::Cooldown cd;
    std::vector<Tick> ticks;
    int ends = 0;
    advance(500);
    cd.start({0, [&](std::int64_t s) { ticks.push_back({s, rt->nowMs()}); }, [&] { ++ends; }});
    advance(2000);
    // Nothing is reported on starting. The clock second changes at 1000 and the rest is then 0 -
    // 1. The time 1100 fits a check each 200 ms from the start at 500: 700, 900, 1100.
    EXPECT_EQ(ticks, (std::vector<Tick>{{-1, 1100}}));
    EXPECT_EQ(ends, 1);
}

TEST_F(ClockHelpersTest, CooldownStopAndDestroyCallNothing) {
    core::helper::Cooldown never;
    // Stopping a countdown that was never started is allowed and does nothing.
    never.stop();
    core::helper::Cooldown stopped, destroyed;
    int calls = 0;
    auto opts = core::helper::Cooldown::Options{2, [&](std::int64_t) { ++calls; }, [&] { ++calls; }};
    stopped.start(opts);
    destroyed.start(opts);
    stopped.stop();
    destroyApplication();
    EXPECT_FALSE(destroyed.isRunning());
    advance(3000);
    EXPECT_EQ(calls, 0);
    // It listens no further: a countdown started afterwards outlives a second destroy.
    destroyed.start(opts);
    destroyApplication();
    advance(3000);
    // Two seconds make three calls: reports of 1 and 0, then the end.
    EXPECT_EQ(calls, 3);
}

TEST_F(ClockHelpersTest, TickerTicksOncePerClockSecond) {
    core::helper::Ticker ticker;
    std::vector<double> ticks;
    advance(300);
    ticker.start([&] { ticks.push_back(rt->nowMs()); });
    advance(2800);
    EXPECT_EQ(ticks, (std::vector<double>{1100, 2100, 3100}));
    jumpSeconds(5);
    advance(200);
    // A jump of five seconds yields one tick, not five: the ticker notices that the second changed
    // and does not catch up.
    EXPECT_EQ(ticks.size(), 4u);
    ticker.stop();
    advance(3000);
    EXPECT_EQ(ticks.size(), 4u);
    // A stopped ticker can be started again; here the destroy event ends it before its first tick.
    ticker.start([&] { ticks.push_back(rt->nowMs()); });
    destroyApplication();
    advance(3000);
    EXPECT_EQ(ticks.size(), 4u);
}

TEST_F(ClockHelpersTest, UniqueIdIsDigestOfDataAndClockSecond) {
    core::helper::UniqueId ids;
    EXPECT_EQ(ids.get(), "");
    EXPECT_EQ(ids.next("hello"), "e3bba4ad9e44fcc7c55ceeed755fbc09");  // md5("hello1700000000")
    advance(999);
    // The same data within the same clock second gives the same id, so callers needing distinct
    // ids must vary the data. At 1000 ms the second changes and the id with it.
    EXPECT_EQ(ids.next("hello"), "e3bba4ad9e44fcc7c55ceeed755fbc09");
    advance(1);
    EXPECT_NE(ids.next("hello"), "e3bba4ad9e44fcc7c55ceeed755fbc09");
    EXPECT_EQ(ids.get().size(), 32u);
    EXPECT_EQ(core::helper::md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
}

// A minimal tween target with one property.
struct Dot : platform::Tweenable {
    double x = 0;
    bool alive = true;
    bool tweenGet(std::string_view p, double& out) const override {
        // An unknown property is refused and out stays untouched.
        if (p != "x") return false;
        out = x;
        return true;
    }
    bool tweenSet(std::string_view p, double v) override {
        if (p != "x") return false;
        x = v;
        return true;
    }
    bool tweenAlive() const override { return alive; }
};

platform::TransitionParams moveTo(double x, double time, std::function<void()> onComplete = {}) {
    platform::TransitionParams p;
    p.properties = {{"x", x}};
    p.time = time;
    // An empty function means no callback. No tag is set here; the queue puts its own on the
    // parameters, as the third item of the next test checks.
    p.onComplete = std::move(onComplete);
    return p;
}

TEST_F(ClockHelpersTest, TransitionQueueRunsItemsOneAfterAnother) {
    auto dot = std::make_shared<Dot>();
    core::helper::TransitionQueue queue;
    std::vector<std::string> log;
    auto at = [&](const std::string& what) { log.push_back(what + "@" + std::to_string(int(rt->nowMs()))); };
    queue.add(dot, moveTo(10, 100, [&] { at("first"); }));
    queue.add(dot, moveTo(20, 100));
    // An item may bring its own start function in place of the default one. It has to start the
    // transition itself and passes on the parameters it is given, which carry the queue's tag.
    queue.add(dot, [&](const auto& target, const platform::TransitionParams& p) {
        EXPECT_EQ(p.tag, queue.tag());
        at("third starts");
        rt->transitions().to(target, p);
    }, moveTo(30, 100, [&] { at("third"); }));
    queue.start([&] { at("done"); });
    advance(100);
    EXPECT_DOUBLE_EQ(dot->x, 10);
    advance(300);
    EXPECT_DOUBLE_EQ(dot->x, 30);
    // The items run at 0, 100 and 200 ms. The last item's own callback comes before the one for
    // the whole queue.
    EXPECT_EQ(log, (std::vector<std::string>{"first@100", "third starts@200", "third@300", "done@300"}));
}

TEST_F(ClockHelpersTest, TransitionQueueCancelResetAndEmpty) {
    auto dot = std::make_shared<Dot>();
    core::helper::TransitionQueue queue;
    int done = 0;
    queue.add(dot, moveTo(10, 100));
    queue.add(dot, moveTo(20, 100));
    queue.start([&] { ++done; });
    advance(150);
    // Cancelled halfway through the second move: the target stays where it is and the queue's
    // callback is not called. After reset() the same queue can be filled and started again.
    queue.cancel();
    double stoppedAt = dot->x;
    advance(500);
    EXPECT_DOUBLE_EQ(dot->x, stoppedAt);
    EXPECT_EQ(done, 0);

    queue.reset();
    EXPECT_EQ(queue.size(), 0u);
    queue.add(dot, moveTo(0, 100));
    queue.start([&] { ++done; });
    advance(100);
    EXPECT_DOUBLE_EQ(dot->x, 0);
    EXPECT_EQ(done, 1);

    core::helper::TransitionQueue empty;
    empty.start([&] { ++done; });
    // With no items the callback runs inside start() itself, without the clock moving.
    EXPECT_EQ(done, 2);
    empty.start();  // no callback: nothing happens
}

TEST_F(ClockHelpersTest, TransitionQueueHoldsEachItemOnceWhateverItsLength) {
    // Every item's callback holds the same token: the count of its copies shows how often the
    // queue copies its items (a queue that copies the rest of the chain into each item makes
    // about n * n / 2 copies).
    auto dot = std::make_shared<Dot>();
    auto token = std::make_shared<int>(0);
    core::helper::TransitionQueue queue;
    const int n = 300;
    int completions = 0;
    for (int i = 1; i <= n; ++i) queue.add(dot, moveTo(i, 10, [token, &completions] { ++completions; }));
    int done = 0;
    queue.start([&] { ++done; });
    // For 300 items the limit is 1200 copies of the token, while copying the rest of the chain
    // into each item would make about 45,000.
    EXPECT_LT(token.use_count(), 4 * n);
    advance(40.0 * n);  // one frame or more per item
    EXPECT_EQ(completions, n);
    EXPECT_EQ(done, 1);
    EXPECT_DOUBLE_EQ(dot->x, n);
}

}  // namespace
