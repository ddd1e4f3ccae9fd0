/*
 * Runs the game's card views without graphics, with time that moves only when a test advances it.
 * Each test gets an engine and a data directory of its own, while the global events and the global
 * application are shared by the process and are therefore reset around each test. The engine is
 * created before the application and destroyed after it. A test puts views on the stage, injects
 * touches, advances the clock and then reads the views or the current overlay.
 */
#pragma once
// A logic-only engine on the manual clock over the real resources, with the game application
// (its view manager opens the detail overlays) and helpers to build card, hero and spell models.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "core/Application.h"
#include "core/GlobalEvent.h"
#include "core/application/layer/OverlayLayerManager.h"
#include "core/application/view/Manager.h"
#include "game/Application.h"
#include "game/model/Card.h"
#include "game/model/Hero.h"
#include "game/model/card/Inventory.h"
#include "game/model/hero/Spell.h"
#include "platform/display/Display.h"
#include "platform/engine/Engine.h"

namespace cardtest {

inline nlohmann::json cardRecord(int id, const std::string& element = "fire") {
    return {{"cardId", id}, {"element", element}, {"damageBase", 3}, {"hpBase", 5}, {"level", 2}, {"mana", 4}};
}

class ViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep tests that run in parallel out of each other's
        // data.
        dataRoot = std::filesystem::temp_directory_path() /
                   ("orv-cards-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        platform::EngineOptions o;
        o.graphics = false;
        o.manualClock = true;
        o.resourceDir = ORV_RESOURCE_DIR;
        o.dataRoot = dataRoot;
        o.audioDriver = "dummy";
        engine = std::make_unique<platform::Engine>(o);
        // Drops listeners left by earlier tests before the new application is created.
        core::globalEvent().clear();
        core::gameApplication() = game::Application::create();
    }
    void TearDown() override {
        core::gameApplication().reset();
        core::globalEvent().clear();
        engine.reset();
        // With the error code, a failed clean-up does not throw out of the tear-down.
        std::error_code ec;
        std::filesystem::remove_all(dataRoot, ec);
    }

    platform::Input& input() { return engine->display().input(); }
    const std::shared_ptr<platform::Group>& stage() { return engine->display().stage(); }
    void advance(double ms) { engine->runtime().advance(ms); }
    // Goes through the global application, so it works only between SetUp and TearDown.
    std::shared_ptr<core::application::layer::OverlayLayerManager> overlays() {
        return core::gameApplication()->view->getOverlayManager();
    }
    std::optional<std::string> currentOverlay() { return overlays()->getCurrentOverlayName(); }
    // A finger held at one point for `ms`, then lifted.
    void hold(double x, double y, double ms) {
        // Time has to pass between the two touches, so that timers started by the press can fire
        // while the finger is down.
        input().injectTouch("began", x, y);
        advance(ms);
        input().injectTouch("ended", x, y);
    }

    std::filesystem::path dataRoot;
    std::unique_ptr<platform::Engine> engine;
};

}  // namespace cardtest
