#pragma once
// The headless engine of the whole-engine benchmarks: manual clock, the project's resources, a
// data root of its own under the temporary directory.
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
