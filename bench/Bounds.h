#pragma once
// Upper bounds on figures of a Google Benchmark program. A benchmark files a figure with `bound` under its own name
// (shown as a counter too); the program's exit status is 1 when the last run of any benchmark
// filed a figure above its bound. Use BENCHMARK_MAIN_WITH_BOUNDS() in place of BENCHMARK_MAIN().
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>

namespace benchbounds {

// Figure and bound by "what: figure"; a later run of the same benchmark replaces them
// (Google Benchmark runs a function several times while it finds its iteration count).
inline std::map<std::string, std::pair<double, double>>& filed() {
    static std::map<std::string, std::pair<double, double>> f;
    return f;
}

inline void bound(benchmark::State& state, const std::string& what, const std::string& figure, double value, double most) {
    state.counters[figure] = value;
    filed()[what + ": " + figure] = {value, most};
}

inline int report() {
    int status = 0;
    for (const auto& [what, f] : filed()) {
        const bool within = f.first <= f.second;
        std::printf("%s %s %.2f (bound %.2f)\n", within ? "within" : "EXCEEDED", what.c_str(), f.first, f.second);
        if (!within) status = 1;
    }
    return status;
}

}  // namespace benchbounds

#define BENCHMARK_MAIN_WITH_BOUNDS()                                              \
    int main(int argc, char** argv) {                                             \
        benchmark::Initialize(&argc, argv);                                       \
        if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;         \
        benchmark::RunSpecifiedBenchmarks();                                      \
        benchmark::Shutdown();                                                    \
        return benchbounds::report();                                             \
    }
