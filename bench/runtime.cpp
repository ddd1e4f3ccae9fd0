// Cost of one frame of the runtime with many running transitions or many repeating timers.
#include <benchmark/benchmark.h>

#include <memory>
#include <string_view>
#include <vector>

#include "platform/runtime/Runtime.h"

using namespace platform;

namespace {

// A minimal target with two properties found by name; an unknown name returns false and changes
// nothing. It always reports itself alive.
class Dot : public Tweenable {
public:
    double x = 0, y = 0;
    bool tweenGet(std::string_view p, double& out) const override {
        if (p == "x") { out = x; return true; }
        if (p == "y") { out = y; return true; }
        return false;
    }
    bool tweenSet(std::string_view p, double v) override {
        if (p == "x") { x = v; return true; }
        if (p == "y") { y = v; return true; }
        return false;
    }
    bool tweenAlive() const override { return true; }
};

void BM_StepTransitions(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    Runtime rt{RuntimeOptions{.manualClock = true}};
    std::vector<std::shared_ptr<Dot>> dots;
    dots.reserve(count);
    for (int i = 0; i < count; ++i) {
        dots.push_back(std::make_shared<Dot>());
        TransitionParams p;
        // Each dot gets its own end value for x, from 100 upwards.
        p.properties = {{"x", 100.0 + i}, {"y", 50.0}};
        p.time = 1000;
        p.iterations = 0;  // forever: every frame steps all of them
        p.transition = "inOutQuad";
        rt.transitions().to(dots.back(), p);
    }
    // One untimed frame first keeps the first step of the new transitions out of the measurement.
    rt.advanceFrames(1);
    for (auto _ : state) {
        rt.advanceFrames(1);
        benchmark::DoNotOptimize(dots.front()->x);
    }
    // An item is one transition stepped for one frame, so the rate compares across counts.
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["running"] = static_cast<double>(rt.transitions().activeCount());
}
BENCHMARK(BM_StepTransitions)->Arg(10'000)->Unit(benchmark::kMicrosecond);

// The delay equals the frame interval, so a timer falls due about once a frame; the last argument
// 0 repeats it without end.
void BM_FireTimers(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    Runtime rt{RuntimeOptions{.manualClock = true}};
    long long fired = 0;
    for (int i = 0; i < count; ++i)
        rt.timers().performWithDelay(rt.frameIntervalMs(), [&fired](const TimerEvent&) { ++fired; }, 0);
    rt.advanceFrames(1);
    // Drops the firings of the warm-up frame, so the counters cover the timed frames alone. The
    // lambdas hold a reference to this variable.
    fired = 0;
    for (auto _ : state) rt.advanceFrames(1);
    state.SetItemsProcessed(fired);
    state.counters["firedPerFrame"] = static_cast<double>(fired) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FireTimers)->Arg(10'000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
