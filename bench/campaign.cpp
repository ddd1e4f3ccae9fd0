// The campaign map of the project's own configuration (41 sets, 3072 x 1536 painting in 4 x 2 tiles
// per detail level) on the headless renderer: main-thread CPU time of the frames of a zoom from the
// smallest to the largest zoom over one second, tiles of the finer level loading through the
// sequential loader (at most 2 a frame) as they come into view. Each iteration is one whole zoom
// (it starts back at the smallest zoom, and the map is made anew so that no tile is loaded yet);
// the iteration's time is its slowest frame. Target: no frame above 33 ms. Counters: the slowest
// frame of all zooms, the mean frame, and the frames per zoom.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <memory>

#include <nlohmann/json.hpp>

#include "BenchEngine.h"
#include "core/AssetLoader.h"
#include "game/model/Campaign.h"
#include "game/view/component/campaign/WorldMap.h"
#include "platform/display/Display.h"

namespace {

using game::view::component::campaign::WorldMap;

double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Sets 0 to 40, the first 20 won (in turn easy, medium, hard), the 21st half played.
std::shared_ptr<game::model::Campaign> campaignModel() {
    static const char* names[] = {"easy", "medium", "hard"};
    nlohmann::json records = nlohmann::json::array();
    for (int i = 0; i <= 40; ++i)
        records.push_back({{"id", i}, {"finishedBattle", i < 20 ? 4 : i == 20 ? 2 : 0},
                           {"finishedDifficulty", i < 20 ? names[i % 3] : "none"}});
    auto campaign = std::make_shared<game::model::Campaign>();
    campaign->init(records, 40);
    return campaign;
}

void BM_CampaignZoomMinToMax(benchmark::State& state) {
    auto engine = makeBenchEngine("orv-bench-campaign");
    core::AssetLoader::installForCurrentEngine();
    const auto model = campaignModel();
    const double zoomMs = 1000;
    double slowest = 0, total = 0;
    long frames = 0, zooms = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto map = WorldMap::create(model);
        if (!map->isBuilt()) {
            state.SkipWithError("campaign configuration not usable");
            break;
        }
        engine->display().stage()->insert(map);
        const auto& zoom = map->getConfig()->getZoomLevels();
        map->animateScale(zoom.min, map->getConfig()->mapWidth() / 2, map->getConfig()->mapHeight() / 2, 0);
        for (int i = 0; i < 30; ++i) engine->runtime().advanceFrames(1);  // the coarse tiles in
        state.ResumeTiming();

        // Towards a point right of the middle, where the finer tiles are not yet loaded.
        map->animateScale(zoom.max, map->getConfig()->mapWidth() * 0.6, map->getConfig()->mapHeight() * 0.4, zoomMs);
        double worst = 0;
        const double end = engine->runtime().nowMs() + zoomMs + 200;  // and the tiles loading after it
        while (engine->runtime().nowMs() < end) {
            const double start = threadCpuMs();
            engine->runtime().advanceFrames(1);
            const double spent = threadCpuMs() - start;
            worst = std::max(worst, spent);
            total += spent;
            ++frames;
        }
        state.SetIterationTime(worst / 1e3);
        slowest = std::max(slowest, worst);
        ++zooms;

        state.PauseTiming();
        map->removeSelf();
        map.reset();
        engine->runtime().advanceFrames(1);
        state.ResumeTiming();
    }
    state.counters["slowestFrameMs"] = slowest;
    state.counters["meanFrameMs"] = frames ? total / static_cast<double>(frames) : 0;
    state.counters["framesPerZoom"] = zooms ? static_cast<double>(frames) / static_cast<double>(zooms) : 0;
}
BENCHMARK(BM_CampaignZoomMinToMax)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
