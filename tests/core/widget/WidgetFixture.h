#pragma once
// A logic-only engine (manual clock, no renderer) over the real resource directory, so that the
// colour and text-style tables, the descriptors and the placeholder art are the program's own.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/display/Display.h"
#include "platform/engine/Engine.h"

namespace widgettest {

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        dataRoot = std::filesystem::temp_directory_path() /
                   ("orv-widget-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        platform::EngineOptions o;
        o.graphics = false;
        o.manualClock = true;
        o.resourceDir = ORV_RESOURCE_DIR;
        o.dataRoot = dataRoot;
        o.audioDriver = "dummy";
        engine = std::make_unique<platform::Engine>(o);
    }
    void TearDown() override {
        engine.reset();
        std::error_code ec;
        std::filesystem::remove_all(dataRoot, ec);
    }

    platform::Display& display() { return engine->display(); }
    platform::Input& input() { return engine->display().input(); }
    const std::shared_ptr<platform::Group>& stage() { return engine->display().stage(); }
    void advance(double ms) { engine->runtime().advance(ms); }
    // A full touch at one point: began, then ended.
    bool tap(double x, double y) {
        const bool began = input().injectTouch("began", x, y);
        input().injectTouch("ended", x, y);
        return began;
    }

    std::filesystem::path dataRoot;
    std::unique_ptr<platform::Engine> engine;
};

}  // namespace widgettest
