#pragma once
// A logic-only engine (manual clock, no renderer) over the real resources, with the error reports
// and the debug output captured.
#include <string>
#include <vector>

#include "core/GlobalEvent.h"
#include "core/helper/debugHelper.h"
#include "core/helper/errorReport.h"
#include "core/widget/WidgetFixture.h"
#include "game/Application.h"

namespace gameviewtest {

class ViewTest : public widgettest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        core::globalEvent().clear();
        core::helper::debugHelper::setEnvironment("dev");
        core::helper::debugHelper::setSink([this](const std::string& line) { debugLines.push_back(line); });
        core::helper::errorReport::setReporter(
            [this](core::helper::errorReport::Level, const std::string& title, const nlohmann::json&) {
                reports.push_back(title);
            });
    }
    void TearDown() override {
        core::globalEvent().clear();
        core::helper::errorReport::resetReporter();
        core::helper::debugHelper::resetSink();
        core::helper::debugHelper::setEnvironment("live");
        EngineTest::TearDown();
    }
    std::vector<std::string> debugLines;
    std::vector<std::string> reports;
};

// The same, with a game application made current (its view manager, overlays and models).
class GameAppTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        app = game::Application::create();
        core::gameApplication() = app;
    }
    void TearDown() override {
        core::gameApplication() = nullptr;
        app.reset();
        ViewTest::TearDown();
    }
    std::shared_ptr<game::Application> app;
};

}  // namespace gameviewtest
