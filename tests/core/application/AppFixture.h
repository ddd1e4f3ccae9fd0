#pragma once
// A headless platform on the manual clock (runtime, display without renderer, scene manager), and a
// small application whose models, controllers and scenes the tests register by module path.
#include <functional>
#include <stdexcept>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Application.h"
#include "core/ClassRegistry.h"
#include "core/GlobalEvent.h"
#include "core/SuspendResumeHandler.h"
#include "core/TaggedTimer.h"
#include "core/application/view/Manager.h"
#include "core/application/view/Scene.h"
#include "platform/display/Display.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene/SceneManager.h"

namespace apptest {

struct Platform {
    platform::Runtime runtime{platform::RuntimeOptions{.manualClock = true}};
    platform::Display display{platform::DisplayOptions{.screenWidth = 1024, .screenHeight = 768}};
    platform::SceneManager scenes{display, runtime};
    Platform() {
        core::globalEvent().clear();
        core::suspendResumeHandler().reset();
        core::lobbyApplication().reset();
        core::gameApplication().reset();
    }
    ~Platform() {
        core::globalEvent().clear();
        core::suspendResumeHandler().reset();
        core::lobbyApplication().reset();
        core::gameApplication().reset();
    }
    void advance(double ms) { runtime.advance(ms); }
};

// An application with hooks that the tests observe.
class TestApp : public core::Application {
public:
    static std::shared_ptr<TestApp> create(core::ApplicationOptions options) {
        std::shared_ptr<TestApp> app(new TestApp(std::move(options)));
        app->build();
        return app;
    }
    std::vector<std::string>* log = nullptr;
    // When set, the localisation waits until the test calls the stored callback.
    bool holdLocalisation = false;
    Callback pendingLocalisation;
    int loadingSteps = 0;
    int afterInitCalls = 0;
    // The steps whose failure ended a chain, in order.
    std::vector<std::string> failedSteps;
    // Makes the hook of that name throw: "loca", "step" or "afterInit".
    std::string throwIn;

    using core::Application::reloadControllerAfterSuspend;
    bool isStopLoading() const { return stopLoading; }

protected:
    explicit TestApp(core::ApplicationOptions options) : core::Application(std::move(options)) {}
    void initFailed(const std::string& step) override { failedSteps.push_back(step); }
    void initLocalisation(Callback callback) override {
        if (log) log->push_back("loca");
        if (throwIn == "loca") throw std::runtime_error("loca broke");
        if (holdLocalisation) pendingLocalisation = std::move(callback);
        else callback();
    }
    void loadingStep() override {
        ++loadingSteps;
        if (log) log->push_back("step");
        if (throwIn == "step") throw std::runtime_error("step broke");
    }
    void afterInit() override {
        ++afterInitCalls;
        if (log) log->push_back("afterInit");
        if (throwIn == "afterInit") throw std::runtime_error("afterInit broke");
    }
};

// A scene of any application and short name.
class PlainScene : public core::application::view::Scene {
public:
    PlainScene(std::string app, std::string name, bool removeOnClose = true)
        : Scene(std::move(app), std::move(name), core::application::view::SceneOptions{removeOnClose}) {}
};

inline void registerPlainScene(const std::string& app, const std::string& shortName, const std::string& path,
                               bool removeOnClose = true) {
    core::registerClass<core::application::view::Scene>(path, [app, shortName, removeOnClose] {
        return std::make_shared<PlainScene>(app, shortName, removeOnClose);
    });
}

}  // namespace apptest
