// The back key of the game, sent through the engine's input to the input controller, acting on the
// game's overlays and scenes on a logic-only engine.
#include <gtest/gtest.h>

#include "core/ClassRegistry.h"
#include "core/application/view/Manager.h"
#include "game/Application.h"
#include "game/controller/Input.h"
#include "game/view/ViewFixture.h"
#include "game/view/overlay/Abstract.h"
#include "game/view/scene/AbstractWithBars.h"
#include "game/view/scene/Placeholder.h"
#include "platform/runtime/Runtime.h"

namespace {

using game::view::scene::AbstractWithBars;

// The registered factory passes no constructor arguments, so a test hands its button options over
// through this static. They are read when the scene is built, so changing them later does not
// alter a Screen that already exists.
class Screen : public AbstractWithBars {
public:
    static inline nlohmann::json options = nlohmann::json::object();
    Screen() : AbstractWithBars("testScreen", options) {}
};
class Target : public AbstractWithBars {
public:
    Target() : AbstractWithBars("testBackTarget") {}
};
class Other : public AbstractWithBars {
public:
    Other() : AbstractWithBars("testCloseTarget") {}
};

// An overlay whose options are set by the test; `closed` counts its close button's own action.
class Box : public game::view::overlay::Abstract {
public:
    // Read in the constructor, so a test must set both flags before the call that shows the
    // overlay.
    static inline bool withCloseButton = false, withTapEmpty = false;
    static inline int closed = 0;
    Box() {
        options.closeButton = withCloseButton;
        options.closeOnTapEmpty = withTapEmpty;
        // Replaces the close button's action with a counter, which lets a test tell an overlay
        // that was merely hidden from one whose own action ran.
        options.close = [] { ++closed; };
    }
};

// T must be a default-constructible Scene. The path ends in the capitalised scene name:
// "game.view.scene.TestScreen" serves redirect("testScreen"), which is then reported as
// "game.testScreen".
template <class T>
void registerScene(const std::string& path) {
    core::ClassRegistry::instance().registerFactory<core::application::view::Scene>(
        path, std::function<std::shared_ptr<core::application::view::Scene>()>([] { return std::make_shared<T>(); }));
}

// Fixture that drives the whole path of a key: injectKey feeds the engine's input, the controller
// built in SetUp reacts, and the tests read the outcome from the application's view. Time moves
// only through advance(), so a test decides whether a key lands during a scene change or after it.
class BackKey : public gameviewtest::ViewTest {
protected:
    // SetUp picks these by index, so their order must match the classes registered there. TearDown
    // unregisters the whole list.
    static constexpr const char* PATHS[] = {"game.view.scene.TestScreen", "game.view.scene.TestBackTarget",
                                            "game.view.scene.TestCloseTarget", "game.view.overlay.TestBox"};
    void SetUp() override {
        ViewTest::SetUp();
        registerScene<Screen>(PATHS[0]);
        registerScene<Target>(PATHS[1]);
        registerScene<Other>(PATHS[2]);
        core::ClassRegistry::instance().registerFactory<core::application::layer::Overlay>(
            PATHS[3], std::function<std::shared_ptr<core::application::layer::Overlay>()>(
                          [] { return platform::makeDisplayObject<Box>(); }));
        // The application has to exist before the controller, which is built with its model.
        app = game::Application::create();
        core::gameApplication() = app;
        controller = core::ClassRegistry::instance().build<core::application::Controller>("game.controller.Input",
                                                                                         app->model);
        // The flag is a local captured by reference and checked right after init(), so init() has
        // to call back before it returns.
        bool calledBack = false;
        controller->init([&] { calledBack = true; });
        ASSERT_TRUE(calledBack);
        // Statics outlive a test, so each one starts again from both buttons set, a plain overlay
        // and a zero count.
        Screen::options = {{"back", "testBackTarget"}, {"close", "testCloseTarget"}};
        Box::withCloseButton = Box::withTapEmpty = false;
        Box::closed = 0;
    }
    // Takes things down in the reverse order of SetUp: the controller goes before the view it acts
    // on, and the global application is cleared before the last local reference is dropped.
    void TearDown() override {
        controller.reset();
        app->view->removeAllScenes();
        core::gameApplication() = nullptr;
        app.reset();
        for (const char* p : PATHS) core::ClassRegistry::instance().unregister(p);
        ViewTest::TearDown();
    }
    // The 600 ms let the scene change finish, so the key that follows meets a loaded scene.
    void go(const std::string& scene) {
        app->view->redirect(scene);
        advance(600);
    }
    // A full press of the key; returns whether its release was consumed.
    bool press(const std::string& keyName) {
        // A failed EXPECT does not end the function, so the release is sent in either case and the
        // key is not left down.
        EXPECT_TRUE(input().injectKey(keyName, "down"));
        return input().injectKey(keyName, "up");
    }
    // Gives an empty string when there is no current scene, so a comparison fails instead of
    // throwing.
    std::string current() { return app->view->getCurrentSceneName().value_or(""); }

    std::shared_ptr<game::Application> app;
    std::shared_ptr<core::application::Controller> controller;
};

TEST_F(BackKey, PressesTheBackArrowElseTheCloseButtonOnTheLoadedScene) {
    struct Case {
        nlohmann::json options;
        std::string keyName;
        std::string expected;
    };
    // The first case has both buttons and must end on the back target, which proves that the arrow
    // wins. The third has only the close button and uses it; the last has neither and stays. The
    // second shows that "left" works like "back".
    for (const auto& c : {Case{{{"back", "testBackTarget"}, {"close", "testCloseTarget"}}, "back", "game.testBackTarget"},
                          Case{{{"back", "testBackTarget"}}, "left", "game.testBackTarget"},
                          Case{{{"close", "testCloseTarget"}}, "back", "game.testCloseTarget"},
                          Case{nlohmann::json::object(), "back", "game.testScreen"}}) {
        SCOPED_TRACE(c.options.dump() + " " + c.keyName);
        go("main");
        Screen::options = c.options;
        go("testScreen");
        ASSERT_EQ(current(), "game.testScreen");
        EXPECT_TRUE(input().injectKey(c.keyName, "down"));
        // Long enough for a whole scene change, so one started by the press alone would show here.
        advance(600);
        EXPECT_EQ(current(), "game.testScreen") << "the key acts at its release";
        EXPECT_TRUE(input().injectKey(c.keyName, "up"));
        advance(600);
        EXPECT_EQ(current(), c.expected);
        // Options are read only in the constructor, so the next case needs a newly built scene.
        app->view->removeScene("testScreen");
    }
}

TEST_F(BackKey, DoesNothingWhileTheSceneChanges) {
    go("main");
    app->view->redirect("testScreen");
    // Only 50 ms into the change, where go() would wait 600. The key is still consumed here but
    // must not act.
    advance(50);
    EXPECT_TRUE(press("back"));
    advance(600);
    EXPECT_EQ(current(), "game.testScreen");
    // The arrow's press lock has not been taken by the early key.
    EXPECT_TRUE(press("back"));
    advance(600);
    EXPECT_EQ(current(), "game.testBackTarget");
}

TEST_F(BackKey, ActsOnTheTopOverlayInsteadOfTheScene) {
    struct Case {
        bool closeButton, tapEmpty;
        bool hidden;
    };
    // The overlay goes away if it has a close button or closes on an empty tap: {false, true} is
    // hidden, {false, false} stays.
    for (const auto& c : {Case{true, false, true}, Case{true, true, true}, Case{false, true, false},
                          Case{false, false, false}}) {
        SCOPED_TRACE(std::to_string(c.closeButton) + std::to_string(c.tapEmpty));
        go("testScreen");
        Box::withCloseButton = c.closeButton;
        Box::withTapEmpty = c.tapEmpty;
        Box::closed = 0;
        app->view->showOverlay("TestBox");
        advance(500);
        auto box = app->view->getCurrentOverlay();
        // Makes sure that the registered Box is on top, since its flags and counter are what the
        // checks below rely on.
        ASSERT_TRUE(std::dynamic_pointer_cast<Box>(box));
        EXPECT_TRUE(press("back"));
        advance(500);
        EXPECT_EQ(app->view->getCurrentOverlay() == nullptr, c.hidden);
        EXPECT_EQ(Box::closed, 0) << "the close button's own action does not run";
        EXPECT_EQ(current(), "game.testScreen") << "the scene below is left alone";
        // An overlay that ignored the key is removed by hand, so the next case starts without one.
        if (!c.hidden) {
            app->view->hideOverlay();
            advance(500);
        }
    }
}

TEST_F(BackKey, ConsumesEveryKeyButTheVolumeKeysUntilTheGameIsDestroyed) {
    go("testScreen");
    EXPECT_FALSE(input().injectKey("volumeup", "down"));
    EXPECT_FALSE(input().injectKey("volumedown", "up"));
    // Other keys are swallowed on the press only; the release of "a" is let through, unlike that
    // of "back".
    EXPECT_TRUE(input().injectKey("a", "down"));
    EXPECT_FALSE(input().injectKey("a", "up"));
    advance(600);
    EXPECT_EQ(current(), "game.testScreen");

    // The event names the application being destroyed. "lobby" leaves the controller listening, so
    // "a" is still consumed; after "game" even "back" passes through on both press and release.
    auto& events = platform::Runtime::current().events();
    events.dispatchEvent(platform::Event{core::Application::DESTROY_EVENT, {{"application", "lobby"}}});
    EXPECT_TRUE(input().injectKey("a", "down"));
    events.dispatchEvent(platform::Event{core::Application::DESTROY_EVENT, {{"application", "game"}}});
    EXPECT_FALSE(input().injectKey("back", "down"));
    EXPECT_FALSE(input().injectKey("back", "up"));
    advance(600);
    EXPECT_EQ(current(), "game.testScreen");
}

// Scenes without a back or close button: the city asks whether to exit, the combat surrenders.
class CityLike : public AbstractWithBars {
public:
    CityLike() : AbstractWithBars("city") {}
};
class CombatLike : public AbstractWithBars {
public:
    // Static because the factory creates the scene and the test holds no pointer to it.
    static inline int surrendered = 0;
    CombatLike() : AbstractWithBars("combat") {}
    void surrender() override { ++surrendered; }
};

TEST_F(BackKey, WithoutButtonsTheCityAsksToExitAndTheCombatSurrenders) {
    auto& registry = core::ClassRegistry::instance();
    registerScene<CityLike>("game.view.scene.City");
    registerScene<CombatLike>("game.view.scene.Combat");
    CombatLike::surrendered = 0;

    go("city");
    ASSERT_EQ(current(), "game.city");
    EXPECT_TRUE(press("back"));
    advance(500);
    auto question = app->view->getOverlayManager()->getCurrentOverlayName();
    EXPECT_EQ(question, std::optional<std::string>("general.Question"));
    // A second press acts on the question (no close button, no tap-away): it stays.
    EXPECT_TRUE(press("back"));
    advance(500);
    EXPECT_EQ(app->view->getOverlayManager()->getCurrentOverlayName(), question);
    app->view->hideOverlay();
    advance(500);

    go("combat");
    ASSERT_EQ(current(), "game.combat");
    EXPECT_TRUE(press("back"));
    // No time passes between the two presses, so the count of 2 below shows that each release
    // surrenders at once.
    EXPECT_TRUE(press("left"));
    EXPECT_EQ(CombatLike::surrendered, 2);
    EXPECT_EQ(app->view->getCurrentOverlay(), nullptr);

    // Another scene without buttons: nothing.
    go("testScreen");
    Screen::options = nlohmann::json::object();
    go("testBackTarget");
    EXPECT_TRUE(press("back"));
    advance(500);
    EXPECT_EQ(current(), "game.testBackTarget");
    EXPECT_EQ(app->view->getCurrentOverlay(), nullptr);

    // Scenes go first, then the two factories that TearDown does not know of. Filling in
    // placeholders comes last, once these paths are vacant.
    app->view->removeAllScenes();
    registry.unregister("game.view.scene.City");
    registry.unregister("game.view.scene.Combat");
    game::view::scene::Placeholder::registerWhereMissing();
}

}  // namespace
