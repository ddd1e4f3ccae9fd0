// The mine map on the headless renderer: main-thread CPU time of one frame while the whole map
// pans (40 points a frame, back and forth), at the smallest zoom (0.6, most fields on screen) and
// at 1; and the frame after a resume, which makes the fog anew and erases it around every dug-out
// field. The target is 8 ms per panning frame on llvmpipe. The counters give the draw calls and
// quads of the last frame.
#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>

#include <nlohmann/json.hpp>

#include "BenchEngine.h"
#include "core/AssetLoader.h"
#include "game/model/Mine.h"
#include "game/view/component/mine/Map.h"
#include "platform/display/Display.h"
#include "platform/render/Renderer.h"

namespace {

using nlohmann::json;

double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// A mine with a dug-out band through the middle, finds of five kinds and three qualities.
std::shared_ptr<game::model::Mine> mineModel() {
    json map = json::array();
    for (int y = 0; y < 31; ++y)
        for (int x = 0; x < 31; ++x) {
            const bool dug = y >= 12 && y <= 18 && (x + y) % 3 != 0;
            map.push_back({{"x", x}, {"y", y}, {"fieldtype", dug ? 0 : ((x * 7 + y) % 6) - 1}, {"quality", (x + y) % 4}, {"mineable", true}});
        }
    auto mine = std::make_shared<game::model::Mine>();
    mine->init({{"map", map}, {"actionPoints", {{"current", 5}, {"next", 0}}}});
    return mine;
}

struct MineScene {
    std::unique_ptr<platform::Engine> engine = makeBenchEngine("orv-bench-mine");
    std::shared_ptr<game::model::Mine> model;
    std::shared_ptr<game::view::component::mine::Map> map;

    explicit MineScene(double scale) {
        core::AssetLoader::installForCurrentEngine();
        model = mineModel();
        map = game::view::component::mine::Map::create(nullptr, model);
        engine->display().stage()->insert(map);
        map->animateScale(scale, 1808, 1319, 0);
        for (int i = 0; i < 10; ++i) engine->runtime().advanceFrames(1);
    }
    void counters(benchmark::State& state) {
        const auto& stats = engine->renderer()->lastFrameStats();
        state.counters["drawCalls"] = stats.drawCalls;
        state.counters["quads"] = stats.quads;
    }
};

void BM_MinePanFrame(benchmark::State& state) {
    MineScene scene(state.range(0) / 10.0);
    auto content = scene.map->content();
    double step = 40;
    for (auto _ : state) {
        content->x += step;
        if (content->x > 1200 || content->x < -1200) step = -step;
        const double start = threadCpuMs();
        scene.engine->runtime().advanceFrames(1);
        state.SetIterationTime((threadCpuMs() - start) / 1e3);
    }
    scene.counters(state);
}
BENCHMARK(BM_MinePanFrame)->Arg(6)->Arg(10)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);

void BM_MineFrameAfterResume(benchmark::State& state) {
    MineScene scene(0.6);
    for (auto _ : state) {
        const double start = threadCpuMs();
        scene.map->rebuildShadow();
        scene.engine->runtime().advanceFrames(1);
        state.SetIterationTime((threadCpuMs() - start) / 1e3);
    }
    state.counters["brushes"] = scene.map->shadow->revealCount();
    scene.counters(state);
}
BENCHMARK(BM_MineFrameAfterResume)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);

}  // namespace

BENCHMARK_MAIN();
