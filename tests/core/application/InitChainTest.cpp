/*
 * Drives an application's start-up chain, its suspend and reload paths and its teardown on a
 * manual clock, and checks the order of what happens. Logged models, controllers and scenes and
 * the TestApp hooks append to one shared log, so a vector of strings describes a whole run. A
 * controller parks its callback in a map instead of answering, and the test calls it to let the
 * chain go on. Timed steps move only through platform.advance, so a delay can be checked to the
 * millisecond.
 */
#include <map>

#include <algorithm>
#include <stdexcept>

#include "AppFixture.h"
#include "core/helper/stringHelper.h"

namespace {
using namespace apptest;
using core::application::Controller;
using core::application::Model;
using core::application::ModelTablePtr;

// Global because the registered factories build their objects without access to the fixture. It
// outlives a test, so SetUp must empty it.
std::vector<std::string> gLog;
// Keyed by controller name for init and by "reload:" plus that name for reloadData, so both
// callbacks of one controller can wait side by side.
std::map<std::string, Controller::Callback> gPending;
std::string gThrowingController;
// This controller's init returns, and its answer (a timer here) throws later.
std::string gLateThrowingController;

struct LoggedModel : Model {
    explicit LoggedModel(std::string name) { gLog.push_back("model:" + name); }
};

class LoggedController : public Controller {
public:
    LoggedController(std::string name, ModelTablePtr models, bool reloads = false)
        : Controller(std::move(models)), name_(std::move(name)), reloads_(reloads) {
        gLog.push_back("ctrl:" + name_);
    }
    // Logs first, so a failing init still shows in the log. Both failing variants leave nothing in
    // gPending. The late one returns normally and throws from a timer 10 ms later, when a try
    // block around this call could no longer catch it.
    void init(Callback callback) override {
        gLog.push_back("init:" + name_);
        if (name_ == gThrowingController) throw std::runtime_error(name_ + " broke");
        if (name_ == gLateThrowingController) {
            core::timer().performWithDelay(10, [n = name_](const platform::TimerEvent&) { throw std::runtime_error(n + " broke later"); },
                                           "initChainTest");
            return;
        }
        gPending[name_] = std::move(callback);
    }
    bool hasReloadData() const override { return reloads_; }
    void reloadData(Callback callback) override {
        gLog.push_back("reload:" + name_);
        gPending["reload:" + name_] = std::move(callback);
    }

private:
    std::string name_;
    bool reloads_;
};

class LoggedScene : public PlainScene {
public:
    LoggedScene(std::string app, std::string name) : PlainScene(std::move(app), std::move(name)) {}
    void onCreate(const platform::SceneEvent& e) override {
        PlainScene::onCreate(e);
        // Logs the short name, "create:main", whereas the scene manager reports the same scene as
        // "chain.main".
        gLog.push_back("create:" + getSceneName());
    }
};

// Calls the stored callback but leaves it in the map, so a test can answer the same step twice. It
// runs a copy because the callback may start another controller, which writes to gPending during
// the call. A name that was not stored makes at() throw.
void release(const std::string& name) {
    auto cb = gPending.at(name);
    cb();
}

// Registers the logged models, controllers and scenes under the application name `app`.
void registerChainClasses(const std::string& app) {
    using core::helper::stringHelper::firstCharacterToUpper;
    // The factories capture the loop's string by value, as they run long after the loop has ended.
    for (std::string m : {"first", "second"})
        core::registerClass<Model>(app + ".model." + firstCharacterToUpper(std::string_view(m)),
                                   [m] { return std::make_shared<LoggedModel>(m); });
    // Only beta reports no reload data, so a reload pass has a controller to skip between two that
    // take part.
    for (std::string c : {"alpha", "beta", "gamma"})
        core::registerClass<Controller>(app + ".controller." + firstCharacterToUpper(std::string_view(c)),
                                        [c](ModelTablePtr models) { return std::make_shared<LoggedController>(c, models, c != "beta"); });
    // The chain opens "main" at its start, "extra" is the preloaded scene, and "empty" is the one
    // left showing by destroy.
    for (std::string sc : {"main", "empty", "extra"})
        core::registerClass<core::application::view::Scene>(
            app + ".view.scene." + firstCharacterToUpper(std::string_view(sc)),
            [app, sc] { return std::make_shared<LoggedScene>(app, sc); });
}

class InitChain : public ::testing::Test {
protected:
    void SetUp() override {
        gLog.clear();
        gPending.clear();
        gThrowingController.clear();
        gLateThrowingController.clear();
        registerChainClasses("chain");
        // Create only builds the application. Each test calls init itself, so it can set hooks or
        // handlers first.
        app = TestApp::create({.name = "chain",
                               .controller = {"alpha", "beta", "gamma"},
                               .model = {"first", "second"},
                               .preloadView = {"extra"}});
        // Hook entries such as "loca" and "step" now interleave with those of the models,
        // controllers and scenes, which makes their relative order testable.
        app->log = &gLog;
    }
    // Declared before app, so it is destroyed after the fixture's reference to the application is
    // dropped.
    Platform platform;
    std::shared_ptr<TestApp> app;
};

TEST_F(InitChain, RunsInOrderAndWaitsForEachController) {
    app->init();
    EXPECT_EQ(platform.scenes.getSceneName("current"), "chain.main");
    const std::vector<std::string> upToFirstInit = {"create:main", "model:first", "model:second", "ctrl:alpha",
                                                    "ctrl:beta",   "ctrl:gamma",  "loca",         "step",
                                                    "init:alpha"};
    EXPECT_EQ(gLog, upToFirstInit);

    platform.advance(1000);  // nothing moves while alpha has not called back
    EXPECT_EQ(gLog.size(), upToFirstInit.size());
    EXPECT_FALSE(app->initialized);

    release("alpha");
    release("alpha");  // a second callback of the same step is ignored
    EXPECT_EQ(gLog.back(), "init:beta");
    release("beta");
    release("gamma");
    // The log now holds 14 entries, nine up to "init:alpha" and five since. The last five show one
    // loading step after the controllers and one after the preloaded scene.
    const std::vector<std::string> tail(gLog.end() - 5, gLog.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"init:beta", "init:gamma", "step", "create:extra", "step"}));
    // Answering alpha twice must not start beta twice.
    EXPECT_EQ(std::count(gLog.begin(), gLog.end(), "init:beta"), 1);

    // The final step comes 40 ms after gamma's answer: at 39 ms nothing has run, at 40 ms
    // afterInit has run and the application counts as initialised.
    platform.advance(39);
    EXPECT_EQ(app->afterInitCalls, 0);
    EXPECT_FALSE(app->initialized);
    platform.advance(1);
    EXPECT_EQ(app->afterInitCalls, 1);
    EXPECT_TRUE(app->initialized);
    EXPECT_EQ(app->model->size(), 2u);
    EXPECT_EQ(app->controller.size(), 3u);
}

TEST_F(InitChain, SuspendDuringControllersLeavesAppUninitialisedAndResumeRestarts) {
    int restarts = 0, resumeListenerCalls = 0;
    auto handler = core::SuspendResumeHandler::create({app}, [&] { ++restarts; }, nullptr);
    handler->addResumeListener([&](bool) { ++resumeListenerCalls; });

    app->init();
    release("alpha");
    ASSERT_EQ(gLog.back(), "init:beta");
    platform.runtime.events().dispatchEvent({platform::event::SYSTEM, {{"type", "applicationSuspend"}}});
    EXPECT_TRUE(app->isStopLoading());
    // Beta's answer arrives after the suspend. It must not start gamma, even with a further second
    // on the clock.
    release("beta");
    platform.advance(1000);
    EXPECT_EQ(std::count(gLog.begin(), gLog.end(), "init:gamma"), 0);
    EXPECT_EQ(app->afterInitCalls, 0);
    EXPECT_FALSE(app->initialized);

    platform.advance(5000);
    platform.runtime.events().dispatchEvent({platform::event::SYSTEM, {{"type", "applicationResume"}}});
    // For an application suspended halfway through loading, the restart callback runs in place of
    // the resume listeners.
    EXPECT_EQ(restarts, 1);
    EXPECT_EQ(resumeListenerCalls, 0);
}

// A step that throws is reported as an unhandled error and ends the chain through initFailed;
// nothing of the chain runs after it, and the next init starts afresh.
TEST_F(InitChain, StepThatThrowsIsReportedAndEndsTheChainThroughItsFailurePath) {
    struct Case {
        std::string what, throwIn, controller, failedStep;
        std::vector<std::string> models, controllers;
        std::string lateController = "";
    };
    // Fields are the label, the throwing hook, the controller that throws in init, the step name
    // expected in initFailed, the models, the controllers and, optionally, the controller that
    // throws later. "nowhere" is not among the registered classes, so creating it fails.
    const std::vector<Case> cases = {
        {"missing model class", "", "", "models", {"first", "nowhere"}, {"alpha"}},
        {"missing controller class", "", "", "controllers", {"first"}, {"alpha", "nowhere"}},
        {"localisation", "loca", "", "localisation", {"first"}, {"alpha"}},
        {"loading step", "step", "", "loadingStep", {"first"}, {"alpha"}},
        {"controller init", "", "beta", "controller beta", {"first"}, {"alpha", "beta", "gamma"}},
        {"controller's later answer", "", "", "controller beta", {"first"}, {"alpha", "beta", "gamma"}, "beta"},
        {"afterInit", "afterInit", "", "afterInit", {"first"}, {"alpha"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> reports;
        const auto listener = platform.runtime.events().addEventListener(platform::event::UNHANDLED_ERROR, [&](const platform::Event& e) {
            // An error without a message is stored as an empty string, which the check on the
            // reports below turns into a test failure.
            reports.push_back(e.data.value("errorMessage", ""));
            return true;
        });
        // Taking the address works because c refers to the vector's own element. The cases are
        // named broken0 to broken6, so each registers its classes under its own path.
        const std::string name = "broken" + std::to_string(&c - cases.data());
        registerChainClasses(name);
        auto broken = TestApp::create({.name = name, .controller = c.controllers, .model = c.models, .preloadView = {}});
        broken->throwIn = c.throwIn;
        gThrowingController = c.controller;
        gLateThrowingController = c.lateController;
        gPending.clear();
        // The log is not cleared between cases. An index is kept rather than an iterator because
        // push_back can invalidate iterators.
        const auto logBefore = static_cast<std::ptrdiff_t>(gLog.size());
        EXPECT_NO_THROW(broken->init());
        // Each round answers one controller. The map is copied and emptied first because a
        // callback can store the next controller's entry. With beta broken, round one answers
        // alpha, beta stores nothing and the loop ends.
        for (int i = 0; i < 3 && !gPending.empty(); ++i) {  // controllers before the broken one call back
            auto pending = gPending;
            gPending.clear();
            for (auto& [name, cb] : pending) cb();
        }
        // Long enough for the late throw at 10 ms and for afterInit at 40 ms.
        platform.advance(1000);
        EXPECT_EQ(broken->failedSteps, std::vector<std::string>{c.failedStep});
        EXPECT_EQ(reports.size(), 1u);
        EXPECT_FALSE(broken->initialized);
        // The hook counts its call before it throws, so the afterInit case expects 1 and the
        // others 0.
        EXPECT_EQ(broken->afterInitCalls, c.throwIn == "afterInit" ? 1 : 0);
        if (c.controller == "beta" || c.lateController == "beta") {
            EXPECT_EQ(std::count(gLog.begin() + logBefore, gLog.end(), "init:gamma"), 0);
        }
        for (const auto& r : reports) EXPECT_FALSE(r.empty());

        // Mended, the next init runs to its end.
        broken->throwIn.clear();
        gThrowingController.clear();
        gLateThrowingController.clear();
        // The two missing-class cases are left out because their class is still unregistered, so a
        // second init would fail in the same way.
        if (c.failedStep != "models" && c.failedStep != "controllers") {
            broken->init();
            // Three controllers need three rounds; a round with nothing pending does nothing.
            for (int i = 0; i < 4; ++i) {
                auto pending = gPending;
                gPending.clear();
                for (auto& [name, cb] : pending) cb();
            }
            platform.advance(100);
            EXPECT_TRUE(broken->initialized);
            // Still the one failure from the first run, so the second init added none.
            EXPECT_EQ(broken->failedSteps.size(), 1u);
        }
        // The listener refers to this iteration's reports vector, so it must go before that vector
        // does.
        platform.runtime.events().removeEventListener(listener);
    }
}

TEST_F(InitChain, ReloadsControllersThatHaveReloadDataInOrder) {
    app->holdLocalisation = true;
    app->init();  // builds the controllers; the chain waits at the localisation
    gLog.clear();
    bool done = false;
    // The number is a position counted from 1: 1 starts at alpha and goes on to gamma, while 3
    // below reaches gamma alone. Each reload waits for the previous one's callback, and done is
    // called after the last.
    app->reloadControllerAfterSuspend(1, [&] { done = true; });
    EXPECT_EQ(gLog, (std::vector<std::string>{"reload:alpha"}));
    release("reload:alpha");
    EXPECT_EQ(gLog, (std::vector<std::string>{"reload:alpha", "reload:gamma"}));  // beta has none
    EXPECT_FALSE(done);
    release("reload:gamma");
    EXPECT_TRUE(done);

    gLog.clear();
    done = false;
    app->reloadControllerAfterSuspend(3, [&] { done = true; });
    EXPECT_EQ(gLog, (std::vector<std::string>{"reload:gamma"}));
    release("reload:gamma");
    EXPECT_TRUE(done);
}

TEST_F(InitChain, DestroyRaisesEventRemovesScenesThenDropsTables) {
    app->init();
    release("alpha");
    release("beta");
    release("gamma");
    platform.advance(40);
    ASSERT_TRUE(app->initialized);

    std::vector<std::string> destroyed;
    platform.runtime.events().addEventListener(core::Application::DESTROY_EVENT, [&](const platform::Event& e) {
        destroyed.push_back(e.data.value("application", ""));
        return false;
    });
    bool completed = false;
    app->destroy([&] { completed = true; });
    // The flag drops at once, while the controller and model tables stay filled until the very
    // end.
    EXPECT_FALSE(app->initialized);
    EXPECT_EQ(destroyed, (std::vector<std::string>{"chain"}));

    // Preloaded scenes go 200 ms after destroy, and "empty" is current by then. The tables are
    // emptied and the completion runs at 1000 ms, so 199 + 1 and 799 + 1 test both sides of each
    // limit.
    platform.advance(199);
    EXPECT_NE(app->view->getScene("extra"), nullptr);
    platform.advance(1);
    EXPECT_EQ(app->view->getScene("extra"), nullptr);
    EXPECT_EQ(platform.scenes.getSceneName("current"), "chain.empty");
    EXPECT_EQ(app->controller.size(), 3u);

    platform.advance(799);
    EXPECT_FALSE(completed);
    platform.advance(1);
    EXPECT_TRUE(completed);
    EXPECT_TRUE(app->controller.empty());
    EXPECT_TRUE(app->model->empty());
}

}  // namespace
