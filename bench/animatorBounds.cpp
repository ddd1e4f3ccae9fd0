// Cost of layouts that ask for much from little: the construction of an animator (logic only, no
// drawing) from layouts of many flat assets, of six levels of ten children, and of a sprite sheet
// without descriptor counting two thousand million frames. Each iteration builds the animator from
// the decoded layout and removes it.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/animator/Animator.h"
#include "core/helper/errorReport.h"
#include "platform/engine/Engine.h"

namespace {

using core::animator::Animator;
using nlohmann::json;

// The reporter is replaced by an empty one before the engine exists, so whatever is reported about
// these layouts is dropped rather than handled inside the measured loop.
std::unique_ptr<platform::Engine> makeEngine() {
    core::helper::errorReport::setReporter([](auto, const std::string&, const json&) {});
    platform::EngineOptions o;
    o.graphics = false;
    o.manualClock = true;
    o.resourceDir = ORV_RESOURCE_DIR;
    o.dataRoot = std::filesystem::temp_directory_path() / "orv-bench-animator-bounds";
    o.audioDriver = "dummy";
    return std::make_unique<platform::Engine>(o);
}

// With `instantiate` false the rect is only a definition, built where another asset's children
// name it.
json rect(const std::string& name, bool instantiate) {
    return {{"name", name}, {"type", "rect"}, {"instantiate", instantiate}, {"width", 2}, {"height", 2}};
}

json flat(int n) {
    json assets = json::array();
    for (int i = 0; i < n; ++i) assets.push_back(rect("asset" + std::to_string(i), true));
    return {{"assets", assets}};
}

// Each level's ten children name the next level and differ only by tag. Only l0 is instantiated,
// so six definitions ask for 10 objects of l1, 100 of l2, and so on to 100000 rects of l5.
json nested() {
    json assets = json::array();
    for (int level = 0; level < 5; ++level) {
        json kids = json::array();
        for (int i = 0; i < 10; ++i) kids.push_back({{"name", "l" + std::to_string(level + 1)}, {"tag", std::to_string(i)}});
        assets.push_back({{"name", "l" + std::to_string(level)}, {"type", level % 2 ? "grid" : "group"},
                          {"instantiate", level == 0}, {"children", kids}});
    }
    assets.push_back(rect("l5", false));
    return {{"assets", assets}};
}

// The count stays just below the largest 32-bit signed integer (2147483647), and the default
// effect plays the sprite, so the frame count matters to the effect as well as to the asset.
json manyFrames() {
    return {{"assets", {{{"name", "s"}, {"type", "sprite"}, {"instantiate", true}, {"filename", "bench.none"},
                         {"sequenceData", {{"count", 2e9}}}}}},
            {"effects", {{"default", {{"s", {{{"type", "sprite"}, {"params", {{"time", 100}}}}}}}}}}};
}

// The engine and the layout are made once, outside the timing. "bytes" is the layout's size as
// compact JSON, to be read against "children", the animator's direct children only.
void build(benchmark::State& state, const json& layout) {
    auto engine = makeEngine();
    state.counters["bytes"] = static_cast<double>(layout.dump().size());
    for (auto _ : state) {
        // Reset for each build, so that no iteration starts with what an earlier one left in the
        // report.
        core::animator::DocumentReport::reset();
        auto a = Animator::createFromConfig(layout, {}, "bench.json");
        engine->display().stage()->insert(a);
        state.counters["children"] = a->numChildren();
        // Removal is timed too, and keeps animators from piling up on the stage.
        a->removeSelf();
    }
}

void BM_FlatAssets(benchmark::State& state) { build(state, flat(static_cast<int>(state.range(0)))); }
void BM_SixLevelsOfTen(benchmark::State& state) { build(state, nested()); }
void BM_SpriteOfManyFrames(benchmark::State& state) { build(state, manyFrames()); }

// Three times the assets: a time that grows much more than threefold shows a cost worse than
// linear.
BENCHMARK(BM_FlatAssets)->Arg(4000)->Arg(12000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SixLevelsOfTen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpriteOfManyFrames)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
