// The frame thread's cost of loading a music layer (a 60 s WAV, decoded to 44.1 kHz stereo):
// loaded on the frame thread, and decoded on the audio service's loader thread while frames go on.
// "maxFrameMs" is the longest frame while the layer was decoding (wall time; "maxFrameCpuMs" the
// frame thread's own processor time in it); a frame at 30 per second lasts 33.3 ms. "MiB" is the decoded layer's memory (three layers of a music type take three times it).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <ctime>

#include "platform/runtime/Runtime.h"
#include "platform/system/Audio.h"
#include "platform/system/Files.h"
#include "../tests/support/Wav.h"

namespace {

std::filesystem::path layerFile() {
    static const std::filesystem::path path = [] {
        auto p = std::filesystem::temp_directory_path() / "orv-bench-audio-layer.wav";
        testsupport::writeWav(p, 60000);
        return p;
    }();
    return path;
}

using Clock = std::chrono::steady_clock;
double msSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

// The frame thread's own processor time, which a busy machine's scheduling does not stretch.
double threadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

void LoadOnFrameThread(benchmark::State& state) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    platform::Runtime runtime{platform::RuntimeOptions{true, 30}};
    platform::Audio audio{runtime, platform::AudioOptions{"dummy", 32, 44100, false}};
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto s = audio.loadStream(layerFile());
        bytes = s ? s->bytes() : 0;
    }
    state.counters["MiB"] = static_cast<double>(bytes) / (1024 * 1024);
}
BENCHMARK(LoadOnFrameThread)->Unit(benchmark::kMillisecond);

void DecodeWhileFramesRun(benchmark::State& state) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    platform::Runtime runtime{platform::RuntimeOptions{true, 30}};
    platform::Audio audio{runtime, platform::AudioOptions{"dummy", 32, 44100, false}};
    double maxFrame = 0, maxFrameCpu = 0;
    platform::SoundPtr kept;
    for (auto _ : state) {
        bool loaded = false;
        platform::SoundPtr previous = std::move(kept);  // freed outside the measured frames
        previous.reset();
        auto t = Clock::now();
        double cpu = threadCpuMs();
        audio.loadStreamAsync(layerFile(), [&](platform::SoundPtr s) {
            kept = std::move(s);
            loaded = true;
        });
        maxFrame = std::max(maxFrame, msSince(t));
        maxFrameCpu = std::max(maxFrameCpu, threadCpuMs() - cpu);
        while (!loaded) {
            t = Clock::now();
            cpu = threadCpuMs();
            runtime.advanceFrames(1);
            maxFrame = std::max(maxFrame, msSince(t));
            maxFrameCpu = std::max(maxFrameCpu, threadCpuMs() - cpu);
        }
    }
    state.counters["maxFrameMs"] = maxFrame;
    state.counters["maxFrameCpuMs"] = maxFrameCpu;
}
BENCHMARK(DecodeWhileFramesRun)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
