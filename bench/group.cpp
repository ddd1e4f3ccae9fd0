// Cost of building and emptying a group of many children the way lists build their rows: every
// new object first lies on the stage (as every display object does when made) and then moves into
// the list's group; afterwards the rows are removed one by one, oldest first. Linear work per
// child keeps both steps linear in the count.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/display/Display.h"
#include "platform/display/Group.h"
#include "platform/display/Shapes.h"
#include "platform/runtime/Runtime.h"

namespace {

void BM_BuildAndEmptyAGroup(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    platform::Runtime rt{platform::RuntimeOptions{.manualClock = true}};
    platform::Display display;
    for (auto _ : state) {
        auto list = platform::Group::create();
        std::vector<std::shared_ptr<platform::Rect>> rows;
        rows.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) rows.push_back(platform::Rect::create(100, 20));
        for (auto& r : rows) list->insert(r);
        for (auto& r : rows) r->removeSelf();
        list->removeSelf();
    }
    state.SetComplexityN(count);
}
BENCHMARK(BM_BuildAndEmptyAGroup)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond)->Complexity();

// Emptying a group that stays, as a snapshot empties its canvas and a text block its pieces: by
// position, the bottom child again and again, against all children in one step.
void BM_ClearAGroup(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    const bool oneStep = state.range(1) != 0;
    platform::Runtime rt{platform::RuntimeOptions{.manualClock = true}};
    platform::Display display;
    auto list = platform::Group::create();
    for (auto _ : state) {
        for (int i = 0; i < count; ++i) list->insert(platform::Rect::create(100, 20));
        if (oneStep)
            list->removeChildren();
        else
            while (list->numChildren() > 0) list->remove(1);
    }
    state.SetComplexityN(count);
}
BENCHMARK(BM_ClearAGroup)->ArgsProduct({{2000, 8000}, {0, 1}})->ArgNames({"children", "oneStep"})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
