// The suspend/resume handler over the real lobby application and reload screen, on the manual clock.
#include <chrono>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>

#include "HttpServer.h"
#include "connection/Connection.h"
#include "core/ClassRegistry.h"
#include "core/GlobalEvent.h"
#include "core/SuspendResumeHandler.h"
#include "core/application/view/Manager.h"
#include "core/helper/colorHelper.h"
#include "core/helper/textHelper.h"
#include "gameconfig.h"
#include "lobby/Application.h"
#include "lobby/controller/Application.h"
#include "lobby/view/component/NoConnection.h"
#include "lobby/view/component/Reloading.h"
#include "lobby/view/scene/Error.h"
#include "platform/display/Display.h"
#include "platform/net/Http.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene/SceneManager.h"

namespace {

// parse() throws on a missing or broken file, so a wrong resource directory fails the test during
// set-up.
nlohmann::json readConfig(const std::string& name) {
    std::ifstream in(std::string(ORV_RESOURCE_DIR) + "/game/config/" + name);
    return nlohmann::json::parse(in);
}

// Puts an initialised lobby and a suspend/resume handler into their global places, with a real
// server behind them and the clock under the test's control. Tests send system events, move the
// clock and let answers in with answerRequests(). The handler's restarts are only counted, and the
// last reload screen it asked for is kept for inspection.
class SuspendResume : public ::testing::Test {
protected:
    void SetUp() override {
        // Without an engine the UI kit's tables come from the resources here.
        core::helper::colorHelper::setTable(readConfig("color.json"));
        core::helper::textHelper::setConfig(readConfig("text.json"));
        ASSERT_TRUE(server.start());
        GameConfig config;
        config.environment = "dev";
        // Without an engine the lobby's init chain makes no call of its own; its resume checks the
        // client version there.
        config.lobbyUrl = server.lobbyUrl();
        installGameconfig(config);
        // The event hub is global. It is emptied before the application is built and again in
        // TearDown, so that listeners of one test do not carry over into the next.
        core::globalEvent().clear();
        lobbyApp = lobby::Application::create();
        core::lobbyApplication() = lobbyApp;
        lobbyApp->init();
        ASSERT_TRUE(lobbyApp->initialized);
        // Takes the applications to resume, the restart callback and the function that makes the
        // reload screen. Keeping the screen here lets a test look at it even after the handler has
        // let it go.
        handler = core::SuspendResumeHandler::create(
            {lobbyApp}, [this] { ++restarts; }, [this] {
                screen = lobby::view::component::Reloading::create();
                return screen;
            });
        core::suspendResumeHandler() = handler;
    }
    void TearDown() override {
        // The globals would otherwise hold the handler and the application beyond the runtime,
        // display and scene manager, which are destroyed with the fixture after this.
        core::suspendResumeHandler().reset();
        core::lobbyApplication().reset();
        core::gameApplication().reset();
        core::globalEvent().clear();
    }
    // Delivers the answers of the running requests; the manual clock does not move.
    bool answerRequests() {
        // The limit is in real time because the manual clock stands still in this loop. A request
        // that never ends gives false instead of a hanging test.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (platform::http().activeCount() > 0) {
            if (std::chrono::steady_clock::now() > end) return false;
            rt.step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    void suspend() { rt.events().dispatchEvent({platform::event::SYSTEM, {{"type", "applicationSuspend"}}}); }
    void resume() { rt.events().dispatchEvent({platform::event::SYSTEM, {{"type", "applicationResume"}}}); }

    devserver::HttpServer server;
    // The display and the scene manager are built on what stands before them, and the application
    // uses all three, so this order of declaration also gives the right order of destruction.
    platform::Runtime rt{platform::RuntimeOptions{.manualClock = true}};
    platform::Display display{platform::DisplayOptions{.screenWidth = 1024, .screenHeight = 768}};
    platform::SceneManager scenes{display, rt};
    std::shared_ptr<lobby::Application> lobbyApp;
    std::shared_ptr<core::SuspendResumeHandler> handler;
    std::shared_ptr<lobby::view::component::Reloading> screen;
    int restarts = 0;
};

TEST_F(SuspendResume, ReloadOnlyAfterMoreThanThirtyWholeSeconds) {
    struct Case { double absenceMs; bool reload; };
    // Whole seconds are compared: 30999 ms still counts as 30 and does not reload, while 31000 ms
    // counts as 31, which is more than 30.
    for (const Case c : {Case{30000, false}, Case{30999, false}, Case{31000, true}}) {
        std::vector<bool> flags;
        auto remove = handler->addResumeListener([&](bool reload) { flags.push_back(reload); });
        // At 5250 ms this moves on by 750 to 6000; on a whole second it moves on by a full one.
        // Without it the boundary would blur: begun at 0.5 s, an absence of 30999 ms ends at
        // 31.499 s, past the clock's 31st second.
        rt.advance(1000 - std::fmod(rt.nowMs(), 1000));  // on a whole second
        suspend();
        rt.advance(c.absenceMs);
        screen.reset();
        resume();
        EXPECT_EQ(flags, std::vector<bool>{c.reload}) << c.absenceMs;
        EXPECT_EQ(handler->reloading() != nullptr, c.reload) << c.absenceMs;
        rt.advance(5000);
        // The listener writes to a vector that ends with this round of the loop, so it has to be
        // removed here.
        remove();
    }
}

TEST_F(SuspendResume, ReloadScreenShowsThenHidesAroundTheApplications) {
    resume();  // no handled suspend before: the flag is set
    ASSERT_TRUE(handler->shouldReload());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->parent(), display.stage());
    EXPECT_DOUBLE_EQ(screen->content()->alpha, 0);
    // The fade-in takes 500 ms, from alpha 0 to 1.
    rt.advance(500);
    EXPECT_DOUBLE_EQ(screen->content()->alpha, 1);
    // 1500 ms in, the applications resume: the lobby calls back on the version check's answer,
    // and the hide starts.
    rt.advance(1000);
    // Moving the clock does not bring HTTP answers, which need real time. The clock stays at 1500
    // ms meanwhile, so the hide can be measured exactly from there.
    ASSERT_TRUE(answerRequests());
    EXPECT_EQ(server.callsOf("Application.validateVersion").size(), 1u);
    // The hide lasts 600 ms: the screen is still up after 599 and gone with one more. The handler
    // forgets it at the same moment.
    rt.advance(599);
    EXPECT_FALSE(screen->isRemoved());
    EXPECT_NE(handler->reloading(), nullptr);
    rt.advance(1);
    EXPECT_TRUE(screen->isRemoved());
    EXPECT_EQ(handler->reloading(), nullptr);
}

TEST_F(SuspendResume, SuspendRemovesTheReloadScreenAndItsCallbacksNeverCome) {
    resume();
    auto first = screen;
    // Between the end of the fade-in at 500 ms and the resume of the applications at 1500 ms, so a
    // later step is still due when the suspend comes.
    rt.advance(700);
    suspend();
    EXPECT_TRUE(first->isRemoved());
    EXPECT_EQ(handler->reloading(), nullptr);
    rt.advance(5000);  // the stopped resume neither hides nor puts anything up again
    EXPECT_EQ(handler->reloading(), nullptr);
}

TEST_F(SuspendResume, DisabledHandlerIgnoresSuspendAndResume) {
    int suspends = 0, resumes = 0;
    handler->addSuspendListener([&] { ++suspends; });
    handler->addResumeListener([&](bool) { ++resumes; });
    handler->disable();
    suspend();
    resume();
    EXPECT_EQ(suspends, 0);
    EXPECT_EQ(resumes, 0);
    // No time is kept for an ignored suspend, so it cannot serve as the start of an absence later.
    EXPECT_FALSE(handler->suspendTimestamp().has_value());
    EXPECT_EQ(screen, nullptr);
    handler->enable();
    suspend();
    // The listeners added before disable() are still there: disabling mutes the handler but does
    // not clear it.
    EXPECT_EQ(suspends, 1);
    EXPECT_TRUE(handler->suspendTimestamp().has_value());
}

TEST_F(SuspendResume, ListenerRemovingItselfDoesNotSkipTheNext) {
    std::vector<std::string> calls;
    // Declared apart from its assignment so that the listener can refer to its own remover.
    core::SuspendResumeHandler::Remover removeFirst;
    removeFirst = handler->addResumeListener([&](bool) {
        calls.push_back("first");
        removeFirst();
    });
    handler->addResumeListener([&](bool) { calls.push_back("second"); });
    suspend();
    resume();
    resume();
    // The first listener goes while the handler is still calling the list, and the second is
    // called all the same. The second resume then reaches only the one that is left.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "second"}));
}

TEST_F(SuspendResume, ResumeWithAnApplicationNotInitialisedRestartsAndSkipsListeners) {
    auto gameApp = lobby::Application::create();  // built, never initialised
    int resumes = 0, restartListeners = 0;
    // No screen function is given, since this path restarts before any reload screen is needed.
    // The restarts go to the fixture's counter.
    auto both = core::SuspendResumeHandler::create({lobbyApp, gameApp}, [this] { ++restarts; }, nullptr);
    both->addResumeListener([&](bool) { ++resumes; });
    both->addRestartListener([&] { ++restartListeners; });
    // Keeps the fixture's own handler out of it; the new one is called directly and not through a
    // system event.
    handler->disable();
    both->onResume();
    EXPECT_EQ(restarts, 1);
    EXPECT_EQ(restartListeners, 1);
    EXPECT_EQ(resumes, 0);
    // The restart callback belongs to the handler itself and runs again, which gives 2.
    both->onResume();  // the listeners were dropped by the restart
    EXPECT_EQ(restartListeners, 1);
    EXPECT_EQ(restarts, 2);
}

TEST_F(SuspendResume, ReloadWithoutTheServerTakesTheScreenDownAndShowsTheNoConnectionScreen) {
    connection::lobby().setUrl("http://127.0.0.1:9/lobby");  // nothing listens there
    resume();  // no handled suspend before: a reload
    ASSERT_NE(screen, nullptr);
    rt.advance(1500);  // the screen is up: the lobby checks the version, which fails in transport
    // True means only that no request is running any more; a failed one counts as finished too.
    ASSERT_TRUE(answerRequests());
    EXPECT_TRUE(screen->isRemoved());
    EXPECT_EQ(handler->reloading(), nullptr);
    rt.advance(300);
    ASSERT_TRUE(lobby::controller::Application::isNoConnectionScreenShown());
    auto noConnection = lobby::controller::Application::getNoConnectionScreen();
    ASSERT_NE(noConnection, nullptr);

    // Its restart button restarts the client: the lobby is destroyed and initialised again.
    auto modelsBefore = lobbyApp->model;
    noConnection->getRestartButton()->triggerPressEvent();
    EXPECT_FALSE(lobby::controller::Application::isNoConnectionScreenShown());
    // Checked before the clock moves: the press destroys the lobby and disables the handler at
    // once, and the new initialisation follows on a timer. A suspend or resume in between is
    // ignored.
    EXPECT_FALSE(handler->isEnabled());
    EXPECT_FALSE(lobbyApp->initialized);
    rt.advance(1000);
    EXPECT_TRUE(handler->isEnabled());
    EXPECT_TRUE(lobbyApp->initialized);
    EXPECT_NE(lobbyApp->model, modelsBefore);
    // The restart takes the address from the installed configuration again, which undoes the dead
    // one set above.
    EXPECT_EQ(connection::lobby().server.getUrl(), server.lobbyUrl());
}

// A controller whose init throws, standing in for any fault in the lobby's init chain.
struct ThrowingController : core::application::Controller {
    using Controller::Controller;
    // Throws without calling the callback, so the chain could not go on from here by itself.
    void init(Callback) override { throw std::runtime_error("download controller broke"); }
};

TEST_F(SuspendResume, FailedInitChainIsReportedAndShowsTheErrorSceneWithARestart) {
    std::vector<std::string> reports;
    rt.events().addEventListener(platform::event::UNHANDLED_ERROR, [&](const platform::Event& e) {
        reports.push_back(e.data.value("errorMessage", ""));
        return true;
    });
    // Registered under the name the lobby uses for its own download controller, so the next init()
    // builds this one in its place.
    core::registerClass<core::application::Controller>("lobby.controller.Download", [](core::application::ModelTablePtr models) {
        return std::make_shared<ThrowingController>(std::move(models));
    });
    // The exception does not come out of this call. It arrives as an UNHANDLED_ERROR event with
    // its text, and the application stays uninitialised.
    lobbyApp->init();
    // The registry keeps the faulty class until it is replaced, so this must come before the retry
    // button is pressed.
    lobby::Application::registerClasses();  // mended for the retry
    EXPECT_EQ(reports, std::vector<std::string>{"download controller broke"});
    EXPECT_FALSE(lobbyApp->initialized);
    rt.advance(300);
    EXPECT_EQ(scenes.getSceneName("current"), "lobby.error");
    auto error = std::dynamic_pointer_cast<lobby::view::scene::Error>(lobbyApp->view->getScene("error"));
    ASSERT_NE(error, nullptr);
    ASSERT_NE(error->retryButton(), nullptr);
    error->retryButton()->triggerPressEvent();
    // As with the no-connection screen, the restart needs time on the clock before the lobby is
    // initialised and the handler enabled.
    rt.advance(1000);
    EXPECT_TRUE(lobbyApp->initialized);
    EXPECT_TRUE(handler->isEnabled());
}

}  // namespace
