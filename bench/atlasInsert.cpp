// A new screen's first frame: 60 small pictures (the project's own, each going into the atlas)
// loaded one by one between the frame's draws, as display objects load theirs when first drawn,
// against the same pictures loaded before the frame. Main-thread CPU and wall time of the whole
// frame, decoding included, waiting for the GPU (glFinish). On the software GL driver a write into
// an atlas page that the frame has already drawn from makes the driver finish those draws first;
// the renderer gives such pictures a texture of their own until the next frame.
// Iterations: one frame each, the textures dropped in between so that every frame loads anew.
#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>
#include <time.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/render/Renderer.h"

namespace {

double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

platform::Renderer& renderer() {
    static std::unique_ptr<platform::Renderer> r = [] {
        std::string error;
        auto made = platform::Renderer::create({true, 1365, 768, "bench"}, &error);
        if (!made) throw std::runtime_error("no headless GL context: " + error);
        made->setDesignSize(1365, 768);
        return made;
    }();
    return *r;
}

// PNGs of 16 to 256 pixels a side from the resources, in a fixed order.
const std::vector<std::string>& pictures() {
    static const std::vector<std::string> files = [] {
        std::vector<std::string> found;
        const std::filesystem::path root = std::string(ORV_RESOURCE_DIR) + "/game/assets/img";
        for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
            if (!e.is_regular_file() || e.path().extension() != ".png") continue;
            std::ifstream in(e.path(), std::ios::binary);
            unsigned char h[24] = {};
            if (!in.read(reinterpret_cast<char*>(h), sizeof h) || h[1] != 'P' || h[2] != 'N' || h[3] != 'G') continue;
            const unsigned w = (h[16] << 24) | (h[17] << 16) | (h[18] << 8) | h[19];
            const unsigned ht = (h[20] << 24) | (h[21] << 16) | (h[22] << 8) | h[23];
            if (w >= 16 && w <= 256 && ht >= 16 && ht <= 256) found.push_back(e.path().string());
        }
        std::sort(found.begin(), found.end());
        if (found.size() > 60) found.resize(60);
        return found;
    }();
    return files;
}

void frame(benchmark::State& state, bool loadBetweenDraws) {
    auto& r = renderer();
    const auto& files = pictures();
    if (files.empty()) {
        state.SkipWithError("no pictures in the resources");
        return;
    }
    const auto ground = r.createTexture(4, 4, std::vector<std::uint8_t>(64, 200).data());
    std::vector<double> cpu;
    for (auto _ : state) {
        std::vector<platform::TexturePtr> loaded;
        const double c0 = threadCpuMs();
        if (!loadBetweenDraws)
            for (const auto& f : files) loaded.push_back(r.loadTexture(f));
        r.beginFrame({0, 0, 0, 1});
        for (std::size_t i = 0; i < files.size(); ++i) {
            if (loadBetweenDraws) loaded.push_back(r.loadTexture(files[i]));
            const double x = static_cast<double>(i % 20) * 60, y = static_cast<double>(i / 20) * 60;
            r.drawRect(loaded[i], platform::Affine{}, x, y, x + 60, y + 60, {0, 0, 1, 1}, platform::Color{1, 1, 1, 1});
            r.drawRect(ground, platform::Affine{}, 0, 700, 1365, 768, {0, 0, 1, 1}, platform::Color{1, 1, 1, 0.5},
                       platform::BlendMode::Add);
        }
        r.endFrame();
        glFinish();
        cpu.push_back(threadCpuMs() - c0);
        state.PauseTiming();
        loaded.clear();
        r.beginFrame({0, 0, 0, 1});
        r.endFrame();
        glFinish();
        state.ResumeTiming();
    }
    std::sort(cpu.begin(), cpu.end());
    state.counters["cpu_median_ms"] = cpu[cpu.size() / 2];
    state.counters["cpu_max_ms"] = cpu.back();
    state.counters["pictures"] = static_cast<double>(files.size());
}

void BM_PicturesLoadedBetweenTheDraws(benchmark::State& state) { frame(state, true); }
void BM_PicturesLoadedBeforeTheFrame(benchmark::State& state) { frame(state, false); }

BENCHMARK(BM_PicturesLoadedBetweenTheDraws)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(15);
BENCHMARK(BM_PicturesLoadedBeforeTheFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(15);

}  // namespace

BENCHMARK_MAIN();
