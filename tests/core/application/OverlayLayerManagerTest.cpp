/*
 * Checks how overlays are shown, stacked, hidden and queued, and how a suspend affects a delayed
 * show. Probe overlays and listeners on the global overlay events write to one log, so the order
 * of events and overlay operations can be compared as strings. The tests set a duration for each
 * show or hide and step the manual clock to the moment it ends. The last two tests reach the
 * manager through an application's view, because a suspend handler has to know that application.
 */
#include "AppFixture.h"
#include "core/application/layer/OverlayLayerManager.h"

namespace {
using namespace apptest;
using core::application::layer::Overlay;
using core::application::layer::OverlayEvent;
using core::application::layer::OverlayLayerManager;
using core::application::layer::OverlayOptions;

// Shared by the probes, which a factory creates, and the event listeners. SetUp clears it for each
// test.
std::vector<std::string> gLog;

// Records every operation the manager calls, as "<name>:<operation>[:<phase>]".
class Probe : public Overlay {
public:
    explicit Probe(std::string name) : name_(std::move(name)) {}
    void create(const OverlayEvent& e) override { record(e); }
    void show(const OverlayEvent& e) override { record(e); }
    void cleanup() override { gLog.push_back(name_ + ":cleanup"); }
    void hide(const OverlayEvent& e) override { record(e); }
    void destroy(const OverlayEvent& e) override { record(e); }

private:
    void record(const OverlayEvent& e) {
        // The phase is added only when the event carries one: show gives "test.First:show:will"
        // and later "test.First:show:did", while create stays "test.First:create".
        std::string entry = name_ + ":" + e.name + (e.phase ? ":" + *e.phase : "");
        // Lets a test see which options reached create. With params {"which": "later"} the entry
        // becomes "test.First:create:later"; params that are no object or lack that key add
        // nothing.
        if (e.name == "create" && e.params.is_object() && e.params.contains("which")) entry += ":" + e.params["which"].get<std::string>();
        gLog.push_back(entry);
    }
    std::string name_;
};

class Overlays : public ::testing::Test {
protected:
    // Runs after the platform member is built. The Platform constructor clears the global events,
    // so listeners have to be added here, after it, to stay registered.
    void SetUp() override {
        gLog.clear();
        // The tests pass the short name, such as "test.First", and the class is registered under
        // the full path with the "game.view.overlay." prefix.
        for (std::string name : {"test.First", "test.Second", "test.Third"})
            core::registerClass<Overlay>("game.view.overlay." + name, [name] { return platform::makeDisplayObject<Probe>(name); });
        for (std::string event : {"OverlayOpening", "OverlayOpened", "OverlayClosing", "OverlayClosed"})
            removers.push_back(core::globalEvent().addListener(event, [event](const auto&, const nlohmann::json& name) {
                gLog.push_back(name.get<std::string>() + ":" + event);
            }));
        layer = OverlayLayerManager::create();
    }
    // With keep left false, a show first closes whatever overlays are open; with true, the new
    // overlay is stacked on top of them.
    OverlayOptions timed(double time, std::function<void()> onComplete = {}, bool keep = false) {
        OverlayOptions o;
        o.time = time;
        o.onComplete = std::move(onComplete);
        o.keepOverlays = keep;
        return o;
    }
    Platform platform;
    std::vector<core::GlobalEvent::Remover> removers;
    std::shared_ptr<OverlayLayerManager> layer;
};

TEST_F(Overlays, OpenAndHideSendTheirEventsInOrder) {
    bool shown = false, hidden = false;
    // The opened event is sent within the call, before the 200 ms are over. Only the "did" phase
    // and onComplete wait for the clock.
    layer->showOverlay("test.First", timed(200, [&] { shown = true; }));
    EXPECT_EQ(gLog, (std::vector<std::string>{"test.First:OverlayOpening", "test.First:create", "test.First:show:will",
                                              "test.First:OverlayOpened"}));
    EXPECT_FALSE(shown);
    platform.advance(200);
    EXPECT_TRUE(shown);
    EXPECT_EQ(gLog.back(), "test.First:show:did");

    gLog.clear();
    // Holding the pointer keeps the object alive after the manager lets go of it, so its removal
    // can be checked at the end.
    auto overlay = layer->getCurrentOverlay();
    EXPECT_TRUE(layer->hideOverlay(timed(100, [&] { hidden = true; })));
    // The overlay stops being current as soon as the hide starts, although it is destroyed only
    // 100 ms later.
    EXPECT_EQ(layer->getCurrentOverlay(), nullptr);
    EXPECT_EQ(gLog, (std::vector<std::string>{"test.First:OverlayClosing", "test.First:cleanup", "test.First:hide:will"}));
    platform.advance(100);
    EXPECT_EQ(gLog, (std::vector<std::string>{"test.First:OverlayClosing", "test.First:cleanup", "test.First:hide:will",
                                              "test.First:OverlayClosed", "test.First:hide:did", "test.First:destroy"}));
    EXPECT_TRUE(hidden);
    EXPECT_TRUE(overlay->isRemoved());
}

// With time 0 both phases finish inside the call, so the clock is not advanced here.
TEST_F(Overlays, TimeZeroShowsAndHidesAtOnce) {
    layer->showOverlay("test.First", timed(0));
    EXPECT_EQ(gLog.back(), "test.First:show:did");
    layer->hideOverlay(timed(0));
    EXPECT_EQ(gLog.back(), "test.First:destroy");
}

TEST_F(Overlays, TheOverlayOnTopIsNotOpenedAgain) {
    EXPECT_TRUE(layer->showOverlay("test.First", timed(0)));
    auto first = layer->getCurrentOverlay();
    // A refused show returns false, keeps the existing instance and does not call create again.
    EXPECT_FALSE(layer->showOverlay("test.First", timed(0)));
    EXPECT_EQ(layer->getCurrentOverlay(), first);
    EXPECT_EQ(std::count(gLog.begin(), gLog.end(), "test.First:create"), 1);

    // Shown lower down, the same name makes a second instance.
    layer->showOverlay("test.Second", timed(0, {}, true));
    layer->showOverlay("test.First", timed(0, {}, true));
    EXPECT_NE(layer->getCurrentOverlay(), first);
    EXPECT_EQ(layer->shownOverlays().size(), 3u);
}

TEST_F(Overlays, OpeningWithoutKeepOverlaysHidesBothAndOpensAfterTheLowerHide) {
    int firstCompletions = 0, secondCompletions = 0;
    layer->showOverlay("test.First", timed(300, [&] { ++firstCompletions; }));
    layer->showOverlay("test.Second", timed(100, [&] { ++secondCompletions; }, true));
    // Both shows started at time 0, so 300 ms finishes Second's 100 ms as well as First's 300 ms.
    platform.advance(300);
    ASSERT_EQ(firstCompletions, 1);
    ASSERT_EQ(secondCompletions, 1);
    gLog.clear();

    bool thirdShown = false;
    layer->showOverlay("test.Third", timed(50, [&] { thirdShown = true; }));
    // Both hides start at once, top first, each with its own time.
    EXPECT_EQ(gLog, (std::vector<std::string>{"test.Second:OverlayClosing", "test.Second:cleanup", "test.Second:hide:will",
                                              "test.First:OverlayClosing", "test.First:cleanup", "test.First:hide:will"}));
    // Closing overlays leave the shown list at once, even though their hides are still running.
    EXPECT_TRUE(layer->shownOverlays().empty());
    platform.advance(100);
    EXPECT_EQ(std::count(gLog.begin(), gLog.end(), "test.Second:destroy"), 1);
    // Second is gone after 100 ms, but Third waits for the slower hide of First and opens at 300
    // ms.
    EXPECT_EQ(std::count(gLog.begin(), gLog.end(), "test.Third:OverlayOpening"), 0);
    platform.advance(200);  // First's hide takes its own 300 ms
    EXPECT_EQ(std::count(gLog.begin(), gLog.end(), "test.First:destroy"), 1);
    EXPECT_EQ(std::count(gLog.begin(), gLog.end(), "test.Third:OverlayOpening"), 1);
    EXPECT_EQ(layer->getCurrentOverlayName(), "test.Third");
    // Third's own 50 ms count from its opening, not from the call that requested it.
    platform.advance(50);
    EXPECT_TRUE(thirdShown);
    // The closed overlays' own onComplete ran once, when they were shown.
    EXPECT_EQ(firstCompletions, 1);
    EXPECT_EQ(secondCompletions, 1);
}

TEST_F(Overlays, HideWithOtherNameOrNothingShownCallsOnCompleteAndHidesNothing) {
    int completions = 0;
    // A false result means nothing was hidden, yet onComplete still runs, so a caller waiting on
    // it is not left hanging.
    EXPECT_FALSE(layer->hideOverlay(timed(0, [&] { ++completions; })));
    EXPECT_EQ(completions, 1);
    layer->showOverlay("test.First", timed(0));
    OverlayOptions named = timed(0, [&] { ++completions; });
    // A name limits the hide to that overlay. First is on top, so asking for Second leaves it
    // open.
    named.name = "test.Second";
    EXPECT_FALSE(layer->hideOverlay(named));
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(layer->getCurrentOverlayName(), "test.First");
}

TEST_F(Overlays, QueueKeepsOneEntryPerNameWithTheLaterOptions) {
    EXPECT_FALSE(layer->showQueuedOverlay());
    layer->queueOverlay("test.First", timed(0));
    OverlayOptions later = timed(0);
    later.params = {{"which", "later"}};
    layer->queueOverlay("test.First", later);
    EXPECT_FALSE(layer->showQueuedOverlay("test.Second"));
    // True means the entry was found and its show scheduled. The overlay itself appears at 100 ms,
    // not at 99.
    EXPECT_TRUE(layer->showQueuedOverlay("test.First", 100));
    platform.advance(99);
    EXPECT_EQ(layer->getCurrentOverlay(), nullptr);
    platform.advance(1);
    EXPECT_EQ(layer->getCurrentOverlayName(), "test.First");
    EXPECT_EQ(std::count(gLog.begin(), gLog.end(), "test.First:create:later"), 1);
    EXPECT_FALSE(layer->hasQueuedOverlay("test.First"));
    // Both queue calls used one name, so a single show empties the queue. A leftover duplicate
    // would make this return true.
    EXPECT_FALSE(layer->showQueuedOverlay());
}

class QueuedOverlaysAndSuspend : public Overlays {
protected:
    void SetUp() override {
        Overlays::SetUp();
        // The name "game" matches the path prefix under which the base SetUp registered the
        // overlays.
        app = TestApp::create({.name = "game", .controller = {}, .model = {}, .preloadView = {}});
        registerPlainScene("game", "main", "game.view.scene.Main");
        registerPlainScene("game", "empty", "game.view.scene.Empty");
        // Placed in the global slot after the platform was built, because the Platform constructor
        // resets that slot. The empty function stands for the restart action, which these tests do
        // not observe.
        core::suspendResumeHandler() = core::SuspendResumeHandler::create({app}, [] {}, nullptr);
    }
    void suspend() { platform.runtime.events().dispatchEvent({platform::event::SYSTEM, {{"type", "applicationSuspend"}}}); }
    std::shared_ptr<TestApp> app;
};

TEST_F(QueuedOverlaysAndSuspend, SuspendCancelsADelayedShowAndTheEntryStaysQueued) {
    app->view->queueOverlay("test.First", timed(0));
    EXPECT_TRUE(app->view->showQueuedOverlay("test.First", 500));
    platform.advance(200);
    suspend();
    // The show was due at 500 ms and the suspend came at 200 ms. By 1200 ms it would have happened
    // had it not been cancelled.
    platform.advance(1000);
    EXPECT_EQ(app->view->getCurrentOverlay(), nullptr);
    EXPECT_TRUE(app->view->getOverlayManager()->hasQueuedOverlay("test.First"));
}

TEST_F(QueuedOverlaysAndSuspend, SuspendStillCancelsAfterARestartDroppedTheListeners) {
    app->view->queueOverlay("test.First", timed(0));
    app->view->showQueuedOverlay("test.First", 500);
    platform.advance(600);
    ASSERT_NE(app->view->getCurrentOverlay(), nullptr);
    // First must not stay on top, or the final check for no current overlay would fail whatever
    // the suspend did.
    app->view->hideOverlay(timed(0));

    // This follows a complete queued show, so listeners registered up to that point are dropped.
    // Cancelling has to work again for the show scheduled after init.
    core::suspendResumeHandler()->removeListeners();  // as a restart does
    app->init();
    app->view->queueOverlay("test.First", timed(0));
    app->view->showQueuedOverlay("test.First", 500);
    suspend();
    platform.advance(1000);
    EXPECT_EQ(app->view->getCurrentOverlay(), nullptr);
    EXPECT_TRUE(app->view->getOverlayManager()->hasQueuedOverlay("test.First"));
}

}  // namespace
