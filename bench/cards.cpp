// Frame cost of card views through the whole engine (display tree, snapshots, renderer), headless:
// a hand of 10 compact cards whose tilt changes every frame, and a grid of 60 small (compact) cards
// at rest. Each frame waits for the GPU (glFinish). The counters give the draw calls and quads of
// the last frame.
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <vector>

#include "game/model/Card.h"
#include "game/view/element/card/Compact.h"
#include "BenchEngine.h"
#include "platform/engine/Engine.h"

namespace {

using game::view::element::card::Compact;

std::unique_ptr<platform::Engine> makeEngine() { return makeBenchEngine("orv-bench-cards"); }

std::shared_ptr<game::model::Card> card(int id) {
    static const char* elements[] = {"fire", "earth", "water", "air"};
    nlohmann::json r = {{"cardId", id}, {"element", elements[id % 4]}, {"damageBase", id % 7}, {"hpBase", 2 + id % 5},
                        {"level", 1 + id % 3}, {"mana", id % 6}, {"armorBase", id % 2}};
    if (id % 3 == 0) r["charge"] = true;
    return std::make_shared<game::model::Card>(r);
}

void BM_TiltingHandOf10(benchmark::State& state) {
    auto engine = makeEngine();
    std::vector<std::shared_ptr<Compact>> hand;
    for (int i = 0; i < 10; ++i) {
        auto c = Compact::create(card(i), false);
        c->x = 60 + i * 120;
        c->y = 450;
        engine->display().stage()->insert(c);
        hand.push_back(c);
    }
    benchFrame(*engine);  // the snapshots' first draw
    double t = 0;
    for (auto _ : state) {
        t += 0.1;
        for (std::size_t i = 0; i < hand.size(); ++i) hand[i]->tilt(std::sin(t + i), std::cos(t * 0.7 + i) * 0.5);
        benchFrame(*engine);
    }
    frameCounters(state, *engine);
    for (auto& c : hand) c->removeSelf();
}
BENCHMARK(BM_TiltingHandOf10)->Unit(benchmark::kMillisecond);

void BM_GridOf60SmallCards(benchmark::State& state) {
    auto engine = makeEngine();
    std::vector<std::shared_ptr<Compact>> grid;
    for (int i = 0; i < 60; ++i) {
        auto c = Compact::create(card(100 + i));
        c->xScale = c->yScale = 0.55;
        c->x = 10 + (i % 12) * 112;
        c->y = 10 + (i / 12) * 150;
        engine->display().stage()->insert(c);
        grid.push_back(c);
    }
    benchFrame(*engine);
    for (auto _ : state) benchFrame(*engine);
    frameCounters(state, *engine);
    for (auto& c : grid) c->removeSelf();
}
BENCHMARK(BM_GridOf60SmallCards)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
