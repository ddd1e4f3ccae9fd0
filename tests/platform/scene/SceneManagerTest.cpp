/*
 * Drives a scene manager through loading, changing and removing scenes, and checks the order of
 * scene events, the views' values and the touch input. The scenes come from factories that log
 * each event as text, so one comparison of the log covers both order and parameters. A change
 * without an effect finishes inside gotoScene(), while one with an effect sends its first events
 * there and the closing ones when the clock passes its duration. Tests therefore clear the log,
 * act, advance the runtime and compare.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/display/Display.h"
#include "platform/display/Shapes.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene/SceneManager.h"

using namespace platform;

namespace {

// A runtime on the manual clock, a 1024 x 768 display without renderer and a scene manager, with
// scenes that write every event they get into one log.
class SceneFixture : public ::testing::Test {
protected:
    Runtime runtime{RuntimeOptions{true, 30}};
    Display display{DisplayOptions{nullptr, 1024, 768, ""}};
    // Built from the display and the runtime, so it must be declared after both.
    SceneManager scenes{display, runtime};
    std::vector<std::string> log;
    // Counts factory runs for each name, which tells a scene made again from one that was kept.
    std::map<std::string, int> made;

    // Registers a factory only; the scene is made when it is first loaded or shown. A log line has
    // the form name:event.phase with the parameter `k` at the end, such as "b:show.will k=7".
    // Events without a phase, such as create, leave out the dot.
    void add(const std::string& name) {
        scenes.registerFactory(name, [this, name] {
            ++made[name];
            auto s = std::make_shared<Scene>();
            for (const char* ev : {"create", "show", "hide", "destroy"}) {
                // Captures `name` by value, because the listener runs long after add() has
                // returned.
                s->addEventListener(ev, [this, name](const SceneEvent& e) {
                    std::string line = name + ":" + e.name;
                    if (!e.phase.empty()) line += "." + e.phase;
                    if (e.params.is_object() && e.params.contains("k")) line += " k=" + e.params["k"].dump();
                    log.push_back(line);
                });
            }
            return s;
        });
    }
    // Gives null for a scene that is not loaded. Tests that read through the result must therefore
    // have shown or loaded the scene first.
    std::shared_ptr<Group> view(const std::string& name) {
        auto s = scenes.getScene(name);
        return s ? s->view() : nullptr;
    }
};

TEST_F(SceneFixture, ChangeSendsEventsInOrderAndTheEffectEndsOnTheClock) {
    add("a");
    add("b");
    scenes.gotoScene("a");
    EXPECT_EQ(log, (std::vector<std::string>{"a:create", "a:show.will", "a:show.did"}));
    log.clear();

    scenes.gotoScene("b", {"crossFade", 400, {{"k", 7}}});
    // Inside the call the new scene is created and told that it will show before the old one hears
    // that it will hide. Both names, current and previous, have already moved on by then.
    EXPECT_EQ(log, (std::vector<std::string>{"b:create k=7", "b:show.will k=7", "a:hide.will"}));
    EXPECT_TRUE(scenes.isTransitioning());
    EXPECT_EQ(scenes.getSceneName("current"), "b");
    EXPECT_EQ(scenes.getSceneName("previous"), "a");
    log.clear();

    // Half of the 400 ms, so each view is about half transparent, and no event falls between the
    // start and the end of the effect.
    runtime.advance(200);
    EXPECT_NEAR(view("b")->alpha, 0.5, 0.05);
    EXPECT_NEAR(view("a")->alpha, 0.5, 0.05);
    EXPECT_TRUE(log.empty());

    // Brings the total to 450 ms, past the effect's 400. The old scene's hide.did comes before the
    // new scene's show.did.
    runtime.advance(250);
    EXPECT_EQ(log, (std::vector<std::string>{"a:hide.did", "b:show.did k=7"}));
    EXPECT_FALSE(scenes.isTransitioning());
    EXPECT_DOUBLE_EQ(view("b")->alpha, 1);
    EXPECT_TRUE(view("b")->isVisible);
    EXPECT_FALSE(view("a")->isVisible);
    // Hidden scenes stay loaded.
    EXPECT_NE(scenes.getScene("a"), nullptr);
    EXPECT_EQ(view("a")->parent(), scenes.stage());
}

TEST_F(SceneFixture, TouchesAreBlockedOnlyWhileAnEffectRuns) {
    add("a");
    add("b");
    scenes.gotoScene("a");
    // Loads the scene without showing it, so that its view exists and can take the button before
    // the change begins.
    scenes.loadScene("b");
    int touches = 0;
    auto button = Rect::create(100, 100);
    button->addEventListener("touch", [&](const DisplayEvent&) { ++touches; return true; });
    view("b")->insert(button);

    scenes.gotoScene("b", {"fade", 300, {}});
    // The button's scene is the one coming in at this point, so a count of 0 comes from the
    // blocking of input and not from a scene that has yet to appear.
    runtime.advance(200);  // into the entering half
    display.input().injectTouch("began", 50, 50);
    display.input().injectTouch("ended", 50, 50);
    EXPECT_EQ(touches, 0);

    runtime.advance(200);
    display.input().injectTouch("began", 50, 50);
    display.input().injectTouch("ended", 50, 50);
    // The listener counts each phase, so one tap with "began" and "ended" adds 2.
    EXPECT_EQ(touches, 2);
}

// One built-in effect with the expected end state of the view that leaves. NAN marks a value the
// effect does not touch; the test then expects the resting value, 0 for a position and 1 for scale
// and alpha.
struct EffectCase {
    std::string name;
    bool concurrent;
    // The leaving view's values when its half has ended (NAN: not moved by the effect).
    double x, y, scale, alpha;
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of EffectCase.
// Failure messages then show the effect's name and not the raw bytes of the struct.
void PrintTo(const EffectCase& c, std::ostream* os) { *os << c.name; }

// Joins the scene fixture with the parameter source that TEST_P needs.
class EffectEnds : public SceneFixture, public ::testing::WithParamInterface<EffectCase> {};

// Stops once inside the first half and once after the end, 650 of 600 ms. The entering view must
// be at rest after every effect, while the leaving view is hidden but keeps the values its half
// ended with.
TEST_P(EffectEnds, HalvesReachTheirEndValues) {
    const EffectCase& c = GetParam();
    add("a");
    add("b");
    scenes.gotoScene("a");
    scenes.gotoScene("b", {c.name, 600, {}});
    runtime.advance(150);  // inside the first half
    EXPECT_EQ(view("b")->isVisible, c.concurrent) << "the entering scene waits for the leaving half unless concurrent";

    runtime.advance(500);
    ASSERT_FALSE(scenes.isTransitioning());
    auto b = view("b"), a = view("a");
    EXPECT_DOUBLE_EQ(b->x, 0);
    EXPECT_DOUBLE_EQ(b->y, 0);
    EXPECT_DOUBLE_EQ(b->xScale, 1);
    EXPECT_DOUBLE_EQ(b->yScale, 1);
    EXPECT_DOUBLE_EQ(b->alpha, 1);
    EXPECT_FALSE(a->isVisible);
    // Needs std::isnan because NAN compares unequal even to itself, so a test with == would never
    // choose the resting value.
    EXPECT_NEAR(a->x, std::isnan(c.x) ? 0 : c.x, 1e-9);
    EXPECT_NEAR(a->y, std::isnan(c.y) ? 0 : c.y, 1e-9);
    EXPECT_NEAR(a->xScale, std::isnan(c.scale) ? 1 : c.scale, 1e-9);
    EXPECT_NEAR(a->alpha, std::isnan(c.alpha) ? 1 : c.alpha, 1e-9);

    // Shown again, the old scene starts from its place whatever the effect left.
    scenes.gotoScene("a");
    // The second gotoScene() has no effect that could move the view back, so these values show
    // that the manager resets a view before showing it.
    EXPECT_DOUBLE_EQ(view("a")->x, 0);
    EXPECT_DOUBLE_EQ(view("a")->xScale, 1);
    EXPECT_DOUBLE_EQ(view("a")->alpha, 1);
}

const double N = NAN;
// The offsets follow from the 1024 x 768 display. Growing to scale 2 with an offset of -512 keeps
// the centre in place: 512 * 2 - 512 = 512. Shrinking to 0.001 at 512, 384 collapses the view into
// the centre, and the slides move it by a full width or height. The last argument names each test
// after its effect, so the names must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    BuiltIn, EffectEnds,
    ::testing::Values(EffectCase{"fade", false, N, N, N, 0}, EffectCase{"crossFade", true, N, N, N, 0},
                      EffectCase{"zoomOutInFade", false, 512, 384, 0.001, 0},
                      EffectCase{"zoomInOutFade", false, -512, -384, 2, 0},
                      EffectCase{"slideLeft", true, -1024, 0, N, N}, EffectCase{"slideRight", true, 1024, 0, N, N},
                      EffectCase{"slideUp", true, 0, -768, N, N}, EffectCase{"slideDown", true, 0, 768, N, N},
                      EffectCase{"fromRight", true, N, N, N, N}, EffectCase{"fromLeft", true, N, N, N, N},
                      EffectCase{"fromTop", true, N, N, N, N}, EffectCase{"fromBottom", true, N, N, N, N}),
    [](const auto& info) { return info.param.name; });

// Defines an effect from outside and checks that its flags and end values are used. Both views
// move at the same time, the old one growing from 1 to 2 and the new one from 0.001 to 1.
TEST_F(SceneFixture, RegisteredEffectRunsBothHalvesWithTheNewSceneBelow) {
    SceneEffect z;
    z.concurrent = true;
    z.sceneAbove = false;
    z.leaving.easing = z.entering.easing = "outSine";
    z.leaving.from = {0, 0, 1, 1, std::nullopt, 1};
    z.leaving.to = {-512, -384, 2, 2, std::nullopt, 0};
    z.entering.from = {512, 384, 0.001, 0.001, std::nullopt, 0};
    z.entering.to = {0, 0, 1, 1, std::nullopt, 1};
    scenes.registerEffect("zoomInInFade", z);
    add("a");
    add("b");
    scenes.gotoScene("a");
    scenes.gotoScene("b", {"zoomInInFade", 200, {}});
    // A lower index lies further back, so this is what `sceneAbove = false` asks for. It is read
    // while the effect runs, when both views are on the stage.
    EXPECT_LT(*scenes.stage()->indexOf(view("b").get()), *scenes.stage()->indexOf(view("a").get()));
    runtime.advance(100);
    EXPECT_GT(view("a")->xScale, 1);
    EXPECT_GT(view("b")->xScale, 0.001);
    EXPECT_LT(view("b")->xScale, 1);
    runtime.advance(150);
    EXPECT_DOUBLE_EQ(view("a")->xScale, 2);
    EXPECT_DOUBLE_EQ(view("a")->x, -512);
    EXPECT_DOUBLE_EQ(view("b")->xScale, 1);
    // At 250 of 200 ms the new view is at rest, while the old one has kept the end values of its
    // leaving half.
    EXPECT_DOUBLE_EQ(view("b")->x, 0);
}

TEST_F(SceneFixture, UnknownNamesAreProgrammingErrors) {
    add("a");
    try {
        scenes.gotoScene("nowhere");
        FAIL() << "no error";
    } catch (const std::logic_error& e) {
        // The message must quote the unknown scene name, so that a typing error can be found from
        // the log.
        EXPECT_NE(std::string(e.what()).find("\"nowhere\""), std::string::npos) << e.what();
    }
    // Scene "a" exists here and the effect does not. With no current scene and an empty log
    // afterwards, the effect's name must have been looked up before any scene was created.
    EXPECT_THROW(scenes.gotoScene("a", {"noSuchEffect", 100, {}}), SceneError);
    EXPECT_THROW(scenes.loadScene("nowhere"), SceneError);
    EXPECT_EQ(scenes.currentScene(), nullptr);
    EXPECT_TRUE(log.empty());
}

TEST_F(SceneFixture, RemovedSceneIsDestroyedAndMadeAgainOnTheNextShow) {
    add("a");
    add("b");
    scenes.gotoScene("a");
    scenes.gotoScene("b");
    // Holding the old scene and its view keeps both objects alive after the removal, so the test
    // can look at what became of them. It also rules out that the new scene takes the old one's
    // address, which the comparison further down relies on.
    auto first = scenes.getScene("a");
    auto firstView = first->view();
    log.clear();

    scenes.removeScene("a");
    EXPECT_EQ(log, (std::vector<std::string>{"a:destroy"}));
    EXPECT_TRUE(firstView->isRemoved());
    EXPECT_EQ(first->view(), nullptr);
    EXPECT_EQ(scenes.getScene("a"), nullptr);
    log.clear();

    scenes.gotoScene("a");
    EXPECT_EQ(made["a"], 2);
    EXPECT_NE(scenes.getScene("a"), first);
    // Without an effect all four show and hide events come within the one call, both "will" events
    // before both "did" events.
    EXPECT_EQ(log, (std::vector<std::string>{"a:create", "a:show.will", "b:hide.will", "b:hide.did", "a:show.did"}));
}

TEST_F(SceneFixture, LoadedSceneIsCreatedOnceAndNotShown) {
    add("a");
    scenes.loadScene("a", {{"k", 1}});
    EXPECT_EQ(log, (std::vector<std::string>{"a:create k=1"}));
    EXPECT_FALSE(view("a")->isVisible);
    EXPECT_EQ(scenes.currentScene(), nullptr);
    // The scene is already loaded, so this adds no second create line. The parameters of the later
    // gotoScene() go to the show events, while create keeps those of the first load.
    scenes.loadScene("a");
    scenes.gotoScene("a", {"", 0, {{"k", 2}}});
    EXPECT_EQ(log, (std::vector<std::string>{"a:create k=1", "a:show.will k=2", "a:show.did k=2"}));
    // Going to the scene already shown changes nothing.
    scenes.gotoScene("a", {"crossFade", 200, {}});
    EXPECT_FALSE(scenes.isTransitioning());
    EXPECT_EQ(log.size(), 3u);
}

// Removes a scene from inside its own hide listener, while the manager is still finishing the
// change. The destroy line between the two show events of "b" shows that the removal happens at
// once and that the change then runs on to its end.
TEST_F(SceneFixture, SceneThatRemovesItselfWhenHiddenLetsTheChangeFinish) {
    add("b");
    auto a = std::make_shared<Scene>();
    // Adds a ready scene in place of a factory, since this test needs its own listeners on it.
    scenes.addScene("a", a);
    a->addEventListener("hide", [&](const SceneEvent& e) {
        if (e.phase == "did") scenes.removeScene("a");
    });
    a->addEventListener("destroy", [&](const SceneEvent&) { log.push_back("a:destroy"); });
    scenes.gotoScene("a");
    scenes.gotoScene("b", {"slideLeft", 300, {}});
    runtime.advance(350);
    EXPECT_EQ(log, (std::vector<std::string>{"b:create", "b:show.will", "a:destroy", "b:show.did"}));
    EXPECT_EQ(scenes.getScene("a"), nullptr);
    EXPECT_EQ(scenes.getSceneName("current"), "b");
    // The destroyed scene's view is gone from the scene stage.
    EXPECT_EQ(scenes.stage()->numChildren(), 1);
}

// Only 100 of 1000 ms have passed when the second change arrives. The first one is completed on
// the spot, with its two "did" events ahead of the creation of "c", so events of two changes never
// mix.
TEST_F(SceneFixture, ChangeDuringAChangeFinishesTheFirst) {
    add("a");
    add("b");
    add("c");
    scenes.gotoScene("a");
    scenes.gotoScene("b", {"crossFade", 1000, {}});
    runtime.advance(100);
    log.clear();
    scenes.gotoScene("c", {"crossFade", 1000, {}});
    EXPECT_EQ(log, (std::vector<std::string>{"a:hide.did", "b:show.did", "c:create", "c:show.will", "b:hide.will"}));
    EXPECT_FALSE(view("a")->isVisible);
    EXPECT_DOUBLE_EQ(view("b")->alpha, 1);  // its entering half jumped to the end before leaving
    runtime.advance(1100);
    EXPECT_EQ(log.back(), "c:show.did");
    EXPECT_EQ(scenes.getSceneName("previous"), "b");
}

// Removes the incoming scene after 50 of 400 ms. The change is dropped, no scene is current, and
// the manager does not fall back to "a".
TEST_F(SceneFixture, RemovingTheSceneBeingEnteredEndsTheChange) {
    add("a");
    add("b");
    scenes.gotoScene("a");
    scenes.gotoScene("b", {"fade", 400, {}});
    runtime.advance(50);
    scenes.removeScene("b");
    EXPECT_FALSE(scenes.isTransitioning());
    EXPECT_EQ(scenes.currentScene(), nullptr);
    EXPECT_EQ(log.back(), "b:destroy");
    // Touches reach the stage again.
    int touches = 0;
    // The pad receives touches without being inserted anywhere, so create() alone puts it on the
    // stage.
    auto pad = Rect::create(100, 100);
    pad->addEventListener("touch", [&](const DisplayEvent&) { ++touches; return true; });
    display.input().injectTouch("began", 10, 10);
    display.input().injectTouch("ended", 10, 10);
    EXPECT_EQ(touches, 2);
    // The manager goes on working.
    scenes.gotoScene("b", {"fade", 100, {}});
    runtime.advance(150);
    EXPECT_EQ(scenes.getSceneName("current"), "b");
    // The second run of the factory shows that the removed scene was made anew.
    EXPECT_EQ(made["b"], 2);
}

// The exception from the listener passes out through gotoScene(). The failed scene has already
// taken the current place by then, which is why it counts as the previous one after the next
// change.
TEST_F(SceneFixture, FailingCreateListenerLeavesTheManagerUsable) {
    add("a");
    add("b");
    auto broken = std::make_shared<Scene>();
    broken->addEventListener("create", [](const SceneEvent&) { throw std::logic_error("view controller missing"); });
    scenes.addScene("broken", broken);
    scenes.gotoScene("a");
    log.clear();
    EXPECT_THROW(scenes.gotoScene("broken"), std::logic_error);
    EXPECT_FALSE(scenes.isTransitioning());
    scenes.gotoScene("b");
    EXPECT_EQ(log, (std::vector<std::string>{"b:create", "b:show.will", "b:show.did"}));
    EXPECT_EQ(scenes.getSceneName("previous"), "broken");
}

TEST_F(SceneFixture, SceneStageLiesInTheDisplayStageWithRoomBelow) {
    EXPECT_EQ(scenes.stage()->parent(), display.stage());
    auto picture = Rect::create(1024, 768);
    // Indices start at 1, so this puts the picture behind everything else, the scene stage
    // included.
    display.stage()->insert(1, picture);
    EXPECT_LT(*display.stage()->indexOf(picture.get()), *display.stage()->indexOf(scenes.stage().get()));
    EXPECT_EQ(&SceneManager::current(), &scenes);
}

}  // namespace
