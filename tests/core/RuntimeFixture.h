/*
 * Gives each test a fresh runtime whose time moves only through advance, and redirects debug lines
 * and error reports into vectors. Derived fixtures call this SetUp first and this TearDown last,
 * so their own objects live within the runtime's lifetime.
 */
#pragma once
// A manual-clock runtime for the core tests, with the debug output captured.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/GlobalEvent.h"
#include "core/TaggedTimer.h"
#include "core/helper/debugHelper.h"
#include "core/helper/errorReport.h"
#include "platform/runtime/Runtime.h"

namespace coretest {

class RuntimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::RuntimeOptions o;
        o.manualClock = true;
        rt = std::make_unique<platform::Runtime>(o);
        core::helper::debugHelper::setEnvironment("dev");
        core::helper::debugHelper::setSink([this](const std::string& line) { debugLines.push_back(line); });
        core::helper::errorReport::setReporter(
            [this](core::helper::errorReport::Level, const std::string& title, const nlohmann::json& content) {
                reports.push_back({title, content});
            });
        // The bus outlives single tests, so listeners left from elsewhere are dropped before the
        // test starts.
        core::globalEvent().clear();
    }
    // The sink and the reporter capture this fixture, so both are reset before it is destroyed.
    // The runtime goes last, after the global hooks have been restored.
    void TearDown() override {
        core::globalEvent().clear();
        core::helper::errorReport::resetReporter();
        core::helper::debugHelper::resetSink();
        core::helper::debugHelper::setEnvironment("live");
        rt.reset();
    }
    void advance(double ms) { rt->advance(ms); }

    struct Report {
        std::string title;
        nlohmann::json content;
    };
    std::unique_ptr<platform::Runtime> rt;
    std::vector<std::string> debugLines;
    std::vector<Report> reports;
};

}  // namespace coretest
