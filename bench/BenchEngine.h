#pragma once
// The headless engine of the whole-engine benchmarks: manual clock, the project's resources, a
// data root of its own under the temporary directory.
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/engine/Engine.h"

inline std::unique_ptr<platform::Engine> makeBenchEngine(const std::string& dataName, int width = 1365, int height = 768) {
    platform::EngineOptions o;
    o.headless = true;
    o.manualClock = true;
    o.windowWidth = width;
    o.windowHeight = height;
    o.resourceDir = ORV_RESOURCE_DIR;
    o.dataRoot = std::filesystem::temp_directory_path() / dataName;
    o.audioDriver = "dummy";
    return std::make_unique<platform::Engine>(o);
}

// One frame, waiting for the GPU so that its work is inside the measured time.
inline void benchFrame(platform::Engine& engine) {
    engine.runtime().advanceFrames(1);
    glFinish();
}

// The last frame's draw calls and quads as benchmark counters.
inline void frameCounters(benchmark::State& state, platform::Engine& engine) {
    if (auto* r = engine.renderer()) {
        state.counters["drawCalls"] = r->lastFrameStats().drawCalls;
        state.counters["quads"] = r->lastFrameStats().quads;
    }
}
