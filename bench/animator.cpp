// Cost of an animator layout from reading its file to its first drawn frame, headless, for the
// largest layout of the game (combat/BattleResult with a won fight's data) and the building upgrade
// popup. Each iteration reads and decodes the file, builds the assets, starts "default", draws one
// frame (waiting for the GPU) and removes the animator.
// "coldMs" is the layout's first build in the process, taken once: Google Benchmark calls each
// benchmark several times, and later calls find the layout's texts and images in the process's
// caches. Before it the renderer is warmed as a real client's earlier screens leave it (a client
// never shows BattleResult first): one frame of the combat intro with its own texts, which
// compiles the shader programs both layouts draw with, makes the atlas page, opens the fonts and
// the audio device and lays the intro's glyphs in. Cold: the measured layout's file, its texts
// (no string of it at its size and style was drawn before), its images and its classes' files.
// Bound: the first build of BattleResult at most 10 ms; the exit status is 1 above it.
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <memory>

#include "core/animator/Animator.h"
#include "BenchEngine.h"
#include "Bounds.h"

namespace {

using core::animator::Animator;
using core::animator::DataBinding;

std::unique_ptr<platform::Engine> makeEngine() { return makeBenchEngine("orv-bench-animator"); }

DataBinding battleResult() {
    DataBinding b;
    b["global"] = {{"winLoseGroup", std::string("playerDidWin")}, {"numStars", std::string("3star")},
                   {"result", std::string("Victory")},        {"numTurns", std::string("Turns: 12")},
                   {"timeSpan", std::string("Time: 04:31")},   {"player1Name", std::string("Aria")},
                   {"player2Name", std::string("Borin")},      {"player1CardsDestroyed", std::string("Destroyed: 7")},
                   {"player1CardsSummoned", std::string("Summoned: 11")}, {"player1CastSpells", std::string("Spells: 3")},
                   {"player2CardsDestroyed", std::string("Destroyed: 4")}, {"player2CardsSummoned", std::string("Summoned: 9")},
                   {"player2CastSpells", std::string("Spells: 2")}};
    b["triggerRewards"]["showRewards"] = std::function<void()>([] {});
    return b;
}

// The intro of the same fight: the same names, at the intro's own size and style.
DataBinding battleIntro() {
    DataBinding b;
    b["global"] = {{"player1Name", std::string("Aria")}, {"player2Name", std::string("Borin")},
                   {"player1Level", std::string("Level 12")}, {"player2Level", std::string("Level 9")}};
    return b;
}

DataBinding buildingUpgrade() {
    DataBinding b;
    b["upgradeButton1"] = {{"onPress", std::function<void()>([] {})}, {"buttonText", std::string("Upgrade")}};
    return b;
}

void buildAndDraw(platform::Engine& engine, const std::string& file, const DataBinding& binding) {
    auto a = Animator::create(std::string(Animator::DIRECTORY) + file + ".json", binding);
    engine.display().stage()->insert(a);
    engine.runtime().advanceFrames(1);
    glFinish();
    a->removeSelf();
}

// The first build of each layout in the process, by file.
std::map<std::string, double>& firstBuilds() {
    static std::map<std::string, double> f;
    return f;
}

// The first build's milliseconds as "coldMs" (held to `coldBound` when one is given).
void run(benchmark::State& state, const std::string& file, const DataBinding& binding, double coldBound = 0) {
    auto engine = makeEngine();
    buildAndDraw(*engine, "combat/BattleIntro", battleIntro());
    auto [first, isNew] = firstBuilds().try_emplace(file, 0.0);
    if (isNew) {
        const auto t0 = std::chrono::steady_clock::now();
        buildAndDraw(*engine, file, binding);
        first->second = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }
    for (auto _ : state) buildAndDraw(*engine, file, binding);
    if (coldBound > 0) benchbounds::bound(state, file, "coldMs", first->second, coldBound);
    else state.counters["coldMs"] = first->second;
}

void BM_BattleResultToFirstFrame(benchmark::State& state) { run(state, "combat/BattleResult", battleResult(), 10); }
void BM_BuildingUpgradeToFirstFrame(benchmark::State& state) {
    run(state, "city/building/BuildingUpgrade", buildingUpgrade());
}

BENCHMARK(BM_BattleResultToFirstFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildingUpgradeToFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN_WITH_BOUNDS();
