// The tutorial overlay on a logic-only engine: lifted objects keep their screen rectangle and come
// back to their parent and child index, the layers block touches or let them through, tap to
// continue waits for the text box, the fingers move and hide, and the stage layers stack.
#include <gtest/gtest.h>

#include <functional>

#include "core/ClassRegistry.h"
#include "core/application/layer/StageLayers.h"
#include "core/application/view/Scene.h"
#include "core/application/view/Manager.h"
#include "game/Application.h"
#include "game/view/ViewFixture.h"
#include "game/view/component/tutorial/TutorialDragging.h"
#include "game/view/component/tutorial/TutorialOverlay.h"
#include "game/view/component/tutorial/TutorialTapAndHold.h"
#include "platform/display/Shapes.h"

namespace {

using game::view::component::tutorial::TutorialDragging;
using game::view::component::tutorial::TutorialOverlay;
using game::view::component::tutorial::TutorialOverlayOptions;
using game::view::component::tutorial::TutorialTapAndHold;
using game::view::component::tutorial::TutorialTextBox;
using platform::Bounds;

// A step without a controller that counts its ends and opens its parts on demand.
class ProbeStep : public TutorialOverlay {
public:
    // With default options the step blocks touches and dims the screen, as the first row of the
    // touch table below expects. The null controller means the base class has nobody to notify.
    explicit ProbeStep(TutorialOverlayOptions o = {}) : TutorialOverlay(nullptr, std::move(o)) {}
    // Raised only after the base nextStep has returned, so a test that reads 1 knows that the
    // base's own ending work has already run.
    int ended = 0;
    // The box position can be a standard offset or a named edge such as "right" or "bottom". The
    // delayed flag puts the appearance delay in front of the fade-in.
    void tapToContinueBox(bool delayed, game::view::component::tutorial::BoxPosition x = TutorialTextBox::STANDARD_X_OFFSET,
                          game::view::component::tutorial::BoxPosition y = TutorialTextBox::STANDARD_Y_OFFSET) {
        addTextBoxTapToContinue("probe", x, y, delayed);
    }
    // The variant without tap to continue: it gives a text box that has no marker, which the
    // placement test checks.
    void plainBox(bool delayed) { addTextBox("probe", TutorialTextBox::STANDARD_X_OFFSET, TutorialTextBox::STANDARD_Y_OFFSET, delayed); }
    // Calls the virtual nextStep, so an end forced by a test takes the same counted path as an end
    // caused by a tap.
    void end() { nextStep(); }
    void putBack(const platform::DisplayObjectPtr& o) { restore(o); }
    void putAllBack() { restoreAll(); }
    void clickLayer() { addClickLayer(); }

protected:
    // The tap handling ends the step through this virtual method, so the override counts those
    // ends too. The base call comes first, because it puts lifted objects back and hides the text
    // box before the count changes.
    void nextStep() override {
        TutorialOverlay::nextStep();
        ++ended;
    }
};

// Compares the four edges with a small tolerance, because moving an object between scaled parents
// recomputes its position in floating point. The label tells whether the lift or the restore went
// wrong.
void expectSameRect(const Bounds& a, const Bounds& b, const std::string& what) {
    EXPECT_NEAR(a.xMin, b.xMin, 1e-6) << what;
    EXPECT_NEAR(a.yMin, b.yMin, 1e-6) << what;
    EXPECT_NEAR(a.xMax, b.xMax, 1e-6) << what;
    EXPECT_NEAR(a.yMax, b.yMax, 1e-6) << what;
}

class TutorialOverlayTest : public gameviewtest::ViewTest {
protected:
    // The position is in the parent's coordinates, so a scale or offset that the parent gets later
    // also changes where the rectangle lands on the screen.
    std::shared_ptr<platform::Rect> rectIn(const std::shared_ptr<platform::Group>& parent, double x, double y, double w, double h) {
        auto r = platform::Rect::create(w, h);
        r->x = x;
        r->y = y;
        parent->insert(r);
        return r;
    }
    // A parent with a sibling below and above the object, so that the child index matters.
    std::shared_ptr<platform::Group> parentWithSiblings() {
        auto g = platform::Group::create();
        stage()->insert(g);
        // Takes child index 1, so an object inserted straight into this group next gets index 2.
        // Indexes count from 1 here.
        rectIn(g, 0, 0, 5, 5);
        return g;
    }
};

// Each case records the object's screen rectangle, parent and index, lifts it, compares, puts it
// back and compares again. The cases differ in which transforms lie between the object and the
// stage, since the lift has to make up for all of them.
TEST_F(TutorialOverlayTest, LiftedObjectsKeepTheirScreenRectangleAndComeBackToTheirParentAndIndex) {
    struct Case {
        const char* label;
        // May place the object deeper than the given parent, so the test asks the object itself
        // for its parent instead of assuming it.
        std::function<platform::DisplayObjectPtr(const std::shared_ptr<platform::Group>& parent)> make;
        // Runs after the object has been made and before its rectangle is measured, so the
        // parent's offset and scale are part of what must be kept.
        std::function<void(platform::Group& parent)> placeParent;
        // Chooses the lifting method and with it the expected layer: foreground for a clickable
        // object, background for a highlighted one.
        bool clickable;
    };
    const std::vector<Case> cases = {
        {"a rectangle in a moved group", [&](auto& p) { return rectIn(p, 30, 40, 120, 60); }, [](platform::Group& g) { g.x = 200, g.y = 100; }, false},
        {"a rectangle in a scaled group", [&](auto& p) { return rectIn(p, 30, 40, 120, 60); },
         [](platform::Group& g) { g.x = 50, g.y = 60, g.xScale = 1.5, g.yScale = 0.5; }, true},
        {"a centred, scaled rectangle", [&](auto& p) {
             auto r = rectIn(p, 300, 200, 80, 40);
             // A scale about a centred anchor grows to both sides. The 80 wide rectangle becomes
             // 160 wide around x 300, from 220 to 380, and the parent's -20 moves that to 200 to
             // 360.
             r->anchorX = 0.5, r->anchorY = 0.5, r->xScale = 2;
             return r;
         }, [](platform::Group& g) { g.x = -20; }, false},
        {"a group of two rectangles in a nested scaled group", [&](auto& p) {
             auto inner = platform::Group::create();
             p->insert(inner);
             // The inner scale of 0.5 and the outer scale of 2 cancel out in size but not in
             // position: the group at 100, 50 lands at 2 * (10 + 50) + 400 = 520 and 2 * (20 + 25)
             // + 300 = 390.
             inner->x = 10, inner->y = 20, inner->xScale = 0.5, inner->yScale = 0.5;
             auto g = platform::Group::create();
             inner->insert(g);
             g->x = 100, g->y = 50;
             rectIn(g, 0, 0, 100, 30);
             rectIn(g, 40, 60, 20, 20);
             return g;
         }, [](platform::Group& g) { g.x = 400, g.y = 300, g.xScale = 2, g.yScale = 2; }, true},
        {"a group that anchors its children", [&](auto& p) {
             auto g = platform::Group::create();
             p->insert(g);
             // With anchorChildren the group's anchor shifts its children, so x and y alone don't
             // tell where the group appears. A lift that copied only those two could move it.
             g->anchorChildren = true;
             g->anchorX = 0.5, g->anchorY = 0.5;
             g->x = 200, g->y = 150;
             rectIn(g, 10, 10, 90, 50);
             return g;
         }, [](platform::Group& g) { g.x = 30, g.y = 30, g.xScale = 1.25, g.yScale = 1.25; }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        auto parent = parentWithSiblings();
        auto object = c.make(parent);
        // A sibling above the object keeps it from being the last child. Otherwise a restore that
        // simply appended the object would still give the right index.
        rectIn(parent, 0, 0, 5, 5);
        c.placeParent(*parent);
        const Bounds before = object->contentBounds();
        // In the nested case this is the inner group, not the group made at the start of the loop.
        const auto former = object->parent();
        const auto index = former->indexOf(object.get());

        auto step = TutorialOverlay::create<ProbeStep>();
        if (c.clickable) step->addClickable(object);
        else step->addHighlighted(object);
        EXPECT_EQ(object->parent(), c.clickable ? step->getForegroundLayer() : step->getBackgroundLayer());
        // Being equal to the child count means being the topmost child, because indexes start at
        // 1.
        EXPECT_EQ(object->parent()->indexOf(object.get()), object->parent()->numChildren()) << "lifted on top";
        expectSameRect(object->contentBounds(), before, "lifted");

        step->putBack(object);
        EXPECT_EQ(object->parent(), former);
        EXPECT_EQ(former->indexOf(object.get()), index);
        expectSameRect(object->contentBounds(), before, "restored");
        // The step goes only after its object has been put back. Removing it earlier would report
        // the object as left behind and break the check for empty reports at the end.
        step->removeSelf();
        parent->removeSelf();
    }
    EXPECT_TRUE(reports.empty());
}

// The second lift moves the object from the background layer to the foreground layer. If it made a
// new record then, the background layer would count as the former parent and the object would not
// get home.
TEST_F(TutorialOverlayTest, LiftingTwiceKeepsTheFirstRecord) {
    auto parent = parentWithSiblings();
    auto object = rectIn(parent, 10, 10, 50, 50);
    rectIn(parent, 0, 0, 5, 5);
    parent->x = 80;
    // With offset 80 and scale 2 the object's local x of 10 lands at 80 + 2 * 10 = 100, so both
    // lifts have a scale to make up for.
    parent->xScale = 2;
    const Bounds before = object->contentBounds();
    auto step = TutorialOverlay::create<ProbeStep>();
    step->addHighlighted(object);
    step->addClickable(object);
    EXPECT_EQ(object->parent(), step->getForegroundLayer());
    EXPECT_EQ(step->liftedCount(), 1u);
    expectSameRect(object->contentBounds(), before, "lifted twice");
    // Ending the step restores whatever is still lifted, without a separate call to put the object
    // back.
    step->end();
    EXPECT_EQ(object->parent(), parent);
    // The lower sibling has index 1 and the upper one 3, so the object must come back between
    // them.
    EXPECT_EQ(parent->indexOf(object.get()), 2);
    expectSameRect(object->contentBounds(), before, "restored");
    EXPECT_EQ(step->ended, 1);
}

// Covers two ways in which a record can go stale: the object itself is removed while lifted, or
// the parent it should return to no longer exists.
TEST_F(TutorialOverlayTest, ARemovedObjectLosesItsRecordAndAnObjectWhoseParentWentIsRemovedOnRestore) {
    auto parent = parentWithSiblings();
    auto removed = rectIn(parent, 10, 10, 50, 50);
    auto orphan = rectIn(parent, 100, 10, 50, 50);
    auto kept = rectIn(parent, 200, 10, 50, 50);
    auto step = TutorialOverlay::create<ProbeStep>();
    for (const auto& o : {removed, orphan, kept}) step->addHighlighted(o);
    // Removing a lifted object directly must drop its record at once, so the count falls from 3 to
    // 2 without a restore.
    removed->removeSelf();
    EXPECT_EQ(step->liftedCount(), 2u);
    // The scene the objects came from goes (a memory warning removes scenes that are not shown).
    auto otherParent = platform::Group::create();
    stage()->insert(otherParent);
    // The object goes back to its first parent, moves to another one and is lifted again. Its new
    // record must name the second parent, so each of the two remaining objects now depends on a
    // different group.
    step->putBack(kept);
    otherParent->insert(kept);
    step->addHighlighted(kept);
    parent->removeSelf();
    otherParent->removeSelf();
    // Both former parents are gone here, so the restore has nowhere to put the objects and removes
    // them instead of leaving them on the overlay.
    step->end();
    EXPECT_TRUE(orphan->isRemoved());
    EXPECT_TRUE(kept->isRemoved());
    EXPECT_EQ(step->liftedCount(), 0u);
    step->removeSelf();
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(reports.empty()) << reports.front();
}

TEST_F(TutorialOverlayTest, RemovingTheOverlayWithLiftedObjectsReportsEachOfThem) {
    auto parent = parentWithSiblings();
    auto a = rectIn(parent, 10, 10, 50, 50);
    auto b = rectIn(parent, 100, 10, 50, 50);
    // The name is set before the lift so that the report can be compared as a whole: the error
    // text, the type name and then the object's name.
    a->name = "cardA";
    auto step = TutorialOverlay::create<ProbeStep>();
    step->addHighlighted(a);
    step->addClickable(b);
    step->removeSelf();
    // An assertion rather than an expectation, since the next line reads the first element. That
    // element belongs to the object that was lifted first.
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0], std::string(TutorialOverlay::LEFT_OBJECTS_ERROR) + "Rect cardA");
    // Objects still lifted go down with the overlay. They don't return to their parent, although
    // that parent is still on the stage.
    EXPECT_TRUE(a->isRemoved());
    EXPECT_TRUE(b->isRemoved());
}

TEST_F(TutorialOverlayTest, BlockingLayersTakeTouchesAndPassThroughLayersLetThemReachTheScreen) {
    struct Case {
        const char* label;
        TutorialOverlayOptions options;
        bool lift;  // the target is lifted as clickable (true) or highlighted (false)
        bool screenGetsTap;
        bool targetGetsTap;
        // The alpha of the background layer's first child, the rectangle that dims the screen.
        // Without tinting it has CLEAR_ALPHA, and the layer still takes touches.
        double dim;
    };
    const std::vector<Case> cases = {
        {"blocking and tinted", {}, false, false, false, TutorialOverlay::TINT_ALPHA},
        {"not tinted still blocks", {.hasTinting = false}, false, false, false, TutorialOverlay::CLEAR_ALPHA},
        {"a clickable object is usable", {}, true, false, true, TutorialOverlay::TINT_ALPHA},
        {"a highlighted object is not", {}, false, false, false, TutorialOverlay::TINT_ALPHA},
        {"pass-through", {.isClickBlocking = false}, false, true, true, TutorialOverlay::TINT_ALPHA},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        auto screen = rectIn(stage(), 0, 0, display().contentWidth(), display().contentHeight());
        auto target = rectIn(stage(), 100, 100, 80, 80);
        int screenTaps = 0, targetTaps = 0;
        // Counts the began phase only, so one tap counts once. The raised counter is non-zero, so
        // the listener returns true for that phase and false for the others.
        screen->addEventListener("touch", [&](const platform::DisplayEvent& e) { return e.phase == "began" && ++screenTaps; });
        target->addEventListener("touch", [&](const platform::DisplayEvent& e) { return e.phase == "began" && ++targetTaps; });
        auto step = TutorialOverlay::create<ProbeStep>(c.options);
        if (c.lift) step->addClickable(target);
        else if (c.label != std::string("pass-through")) step->addHighlighted(target);
        // Child 1 is the lowest one, so this still finds the dimming rectangle when a highlighted
        // object has been lifted above it.
        EXPECT_DOUBLE_EQ(step->getBackgroundLayer()->child(1)->alpha, c.dim);
        // The first tap lies outside the target, whose position and size keep it below 200 on both
        // axes. Only the second one, at 120, 120, can hit it.
        tap(500, 500);
        tap(120, 120);
        EXPECT_EQ(screenTaps > 0, c.screenGetsTap);
        EXPECT_EQ(targetTaps > 0, c.targetGetsTap);
        // Has to come before the removal of the step, or a lifted target would be reported and
        // removed along with the overlay.
        step->putAllBack();
        step->removeSelf();
        screen->removeSelf();
        target->removeSelf();
    }
}

TEST_F(TutorialOverlayTest, ATapBeforeTheTextBoxIsFullyShownDoesNothingAndTheFirstTapAfterEndsTheStep) {
    for (const bool delayed : {false, true}) {
        SCOPED_TRACE(delayed ? "delayed" : "at once");
        auto step = TutorialOverlay::create<ProbeStep>();
        step->tapToContinueBox(delayed);
        // The box is fully shown after the optional delay plus the fade-in. The test taps 20 ms
        // before that moment and 20 ms after it.
        const double visibleAt = (delayed ? TutorialTextBox::APPEARANCE_DELAY : 0) + TutorialTextBox::FADE_IN_DURATION;
        advance(visibleAt - 20);
        tap(400, 400);
        EXPECT_EQ(step->ended, 0);
        // The early tap must not be remembered: tap to continue is still off, and it takes a new
        // tap after the fade-in to end the step.
        EXPECT_FALSE(step->isTapToContinue());
        advance(40);
        EXPECT_TRUE(step->getTextBox()->isFullyVisible());
        tap(400, 400);
        EXPECT_EQ(step->ended, 1);
        // Ending the step hides the box by its alpha. The step still holds it, so it can be read
        // here.
        EXPECT_DOUBLE_EQ(step->getTextBox()->alpha, 0);
        step->removeSelf();
    }
}

TEST_F(TutorialOverlayTest, TextBoxDelayAndPlacement) {
    auto step = TutorialOverlay::create<ProbeStep>();
    step->tapToContinueBox(false, std::string("right"), std::string("bottom"));
    auto box = step->getTextBox();
    EXPECT_DOUBLE_EQ(box->getShowDelay(), 0);
    const Bounds b = box->contentBounds();
    EXPECT_NEAR(display().contentWidth() - b.xMax, TutorialTextBox::SCREEN_EDGE_MARGIN, 1e-6);
    EXPECT_NEAR(display().contentHeight() - b.yMax, TutorialTextBox::SCREEN_EDGE_MARGIN, 1e-6);
    // The marker sits in the bottom-right corner.
    const Bounds m = box->getMarker()->contentBounds();
    // Both marker distances run from the box's right or bottom edge to the marker's left or top
    // edge, so they include the marker's own size.
    EXPECT_NEAR(b.xMax - m.xMin, TutorialTextBox::MARKER_RIGHT, 1);
    EXPECT_NEAR(b.yMax - m.yMin, TutorialTextBox::MARKER_BOTTOM, 1);
    // Adding a second box to the same step makes getTextBox return the new one, here with the
    // delay and without a marker.
    step->plainBox(true);
    EXPECT_DOUBLE_EQ(step->getTextBox()->getShowDelay(), TutorialTextBox::APPEARANCE_DELAY);
    EXPECT_EQ(step->getTextBox()->getMarker(), nullptr);
    step->removeSelf();
}

TEST_F(TutorialOverlayTest, ARemovedTextBoxNeverAppearsAndItsMarkerShimmersOnlyWhileShown) {
    int visible = 0;
    auto early = TutorialTextBox::create("gone", TutorialTextBox::STANDARD_X_OFFSET, TutorialTextBox::STANDARD_Y_OFFSET, true,
                                         [&] { ++visible; }, true);
    stage()->insert(early);
    advance(1000);
    early->removeSelf();
    // Leaves ample time for a timer that had survived the removal to fire. The shared pointer
    // keeps the removed box readable for the alpha check.
    advance(6000);
    EXPECT_EQ(visible, 0);
    EXPECT_DOUBLE_EQ(early->alpha, 0);

    // The shimmer: a copy of the marker laid on top of it from 4000 ms after the fade-in started.
    auto box = TutorialTextBox::create("stays", TutorialTextBox::STANDARD_X_OFFSET, TutorialTextBox::STANDARD_Y_OFFSET, false,
                                       [&] { ++visible; }, true);
    stage()->insert(box);
    // The count without a shimmer. The shimmering copy is an extra child, so a higher count means
    // that one is running.
    const int children = box->numChildren();
    advance(3900);
    EXPECT_EQ(visible, 1);
    EXPECT_EQ(box->numChildren(), children);
    advance(200);
    EXPECT_GT(box->numChildren(), children) << "the shimmering copy";
    advance(TutorialTextBox::SHIMMER_MS + 100);
    EXPECT_EQ(box->numChildren(), children) << "one shimmer ends";
    // The clock stands at 4200 ms plus SHIMMER_EVERY_MS after this step. With the 2000 ms named
    // below that is 6200, shortly after the second shimmer began at 6000.
    advance(TutorialTextBox::SHIMMER_EVERY_MS - TutorialTextBox::SHIMMER_MS);
    EXPECT_GT(box->numChildren(), children) << "the next one, 2000 ms after the first";
    // The fade-out comes while the second shimmer is running, so the running copy has to go and no
    // further one may start.
    box->fadeOut();
    advance(10000);
    EXPECT_EQ(box->numChildren(), children) << "no shimmer after the fade-out";
    box->removeSelf();
}

// Restoring everything also removes both layers and the text box, but children placed directly on
// the step stay there until the step itself goes.
TEST_F(TutorialOverlayTest, RestoreAllLeavesFingersAndTheClickLayer) {
    auto step = TutorialOverlay::create<ProbeStep>();
    auto finger = TutorialDragging::create();
    step->insert(finger);
    step->tapToContinueBox(false);
    step->clickLayer();
    step->putAllBack();
    EXPECT_TRUE(step->getBackgroundLayer()->isRemoved());
    EXPECT_TRUE(step->getForegroundLayer()->isRemoved());
    EXPECT_TRUE(step->getTextBox()->isRemoved());
    EXPECT_EQ(finger->parent(), step);
    EXPECT_EQ(step->getClickLayer()->parent(), step);
    step->removeSelf();
}

TEST_F(TutorialOverlayTest, TheDraggingFingerMovesAtAQuarterUnitPerMsAndRepeatsWithoutEndOnZero) {
    auto finger = TutorialDragging::create();
    stage()->insert(finger);
    EXPECT_FALSE(finger->getAnimation()->isVisible);
    int done = 0;
    // The distance is the root of 300² + 400², which is 500 units. At a quarter unit per ms one
    // move takes 2000 ms, so the callback is due between the two checks at 1990 and 2010.
    finger->startDragging(100, 100, 400, 500, 1, [&] { ++done; });  // 500 units
    EXPECT_TRUE(finger->getAnimation()->isVisible);
    advance(1990);
    EXPECT_EQ(done, 0);
    advance(20);
    EXPECT_EQ(done, 1);
    EXPECT_NEAR(finger->getAnimation()->x, 400, 1e-6);

    finger->startDragging(0, 0, 500, 0, 0, [&] { ++done; });
    // Five whole moves and half of the sixth. The callback count stays at 1 from the earlier run,
    // because an endless drag does not complete.
    advance(2000 * 5 + 1000);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(finger->isMoving());
    const double x = finger->getAnimation()->x;
    advance(300);
    EXPECT_NE(finger->getAnimation()->x, x) << "still moving in its sixth move";
    // Stopping also gives up the touch detector, which lives on the stage and not inside the
    // finger.
    finger->stopDragging();
    EXPECT_FALSE(finger->isMoving());
    EXPECT_EQ(finger->getTouchDetector(), nullptr);
    finger->removeSelf();
}

TEST_F(TutorialOverlayTest, ATouchHidesTheDraggingFingerUntil8000MsAfterTheLastTouch) {
    // The overlay must let touches through here, or its layers would take the taps meant for the
    // rectangle below.
    auto step = TutorialOverlay::create<ProbeStep>(TutorialOverlayOptions{.isClickBlocking = false});
    auto finger = TutorialDragging::create();
    step->insert(finger);
    auto below = rectIn(stage(), 0, 0, 50, 50);
    // Inserting it again at index 1 moves the rectangle to the bottom of the stage, so a tap has
    // to pass the detector and the overlay to reach it.
    stage()->insert(1, below);
    int belowTouches = 0;
    below->addEventListener("touch", [&](const platform::DisplayEvent& e) { return e.phase == "began" && ++belowTouches; });
    finger->startDragging(100, 100, 300, 100, 0);
    auto detector = finger->getTouchDetector();
    ASSERT_NE(detector, nullptr);
    EXPECT_EQ(stage()->indexOf(detector.get()), stage()->numChildren()) << "on top of the stage";
    tap(10, 10);
    EXPECT_EQ(belowTouches, 1) << "the detector takes no touch";
    EXPECT_FALSE(finger->getAnimation()->isVisible);
    advance(5000);
    tap(10, 10);
    // This is 12990 ms after the first tap but only 7990 after the second. A finger that is still
    // hidden shows that each touch starts the wait anew.
    advance(7990);
    EXPECT_FALSE(finger->getAnimation()->isVisible);
    advance(20);
    EXPECT_TRUE(finger->getAnimation()->isVisible);
    // The finger goes with its overlay, and so does its detector.
    step->removeSelf();
    EXPECT_TRUE(detector->isRemoved());
    EXPECT_EQ(finger->getTouchDetector(), nullptr);
}

TEST_F(TutorialOverlayTest, TheTapAndHoldFingerShowsByAlpha) {
    auto finger = TutorialTapAndHold::create();
    stage()->insert(finger);
    // This finger hides through its alpha, while the dragging finger uses isVisible, so code that
    // checks for a shown finger has to know which kind it has.
    EXPECT_DOUBLE_EQ(finger->getAnimation()->alpha, 0);
    finger->startTapAndHold(300, 200);
    EXPECT_DOUBLE_EQ(finger->getAnimation()->alpha, 1);
    EXPECT_DOUBLE_EQ(finger->getAnimation()->x, 300);
    // An empty x keeps the value of the earlier call, 300, while y moves from 200 to 250.
    finger->startTapAndHold(std::nullopt, 250);
    EXPECT_DOUBLE_EQ(finger->getAnimation()->x, 300);
    EXPECT_DOUBLE_EQ(finger->getAnimation()->y, 250);
    finger->removeSelf();
}

// A scene whose background image is a view element carried across scene changes.
class ImageScene : public core::application::view::Scene {
public:
    ImageScene() : Scene("game", "layersProbe") {
        backgroundLayer.addViewElementFactoryData(
            {"game.view.element.FullScreenImage", {{"imageName", "game/assets/img/ui/content/background/citysubscreen.jpg"}}});
    }
};
// The registration under a scene class name lets the stage layer test reach this scene with
// redirect("layersProbe").
ORV_REGISTER_CLASS("game.view.scene.LayersProbe", core::application::view::Scene, [] { return std::make_shared<ImageScene>(); });

class TutorialStageLayers : public gameviewtest::GameAppTest {
protected:
    // Gives 0 for an object that is not a direct child of the stage. Real indexes start at 1, so 0
    // lies below each of them.
    int indexOnStage(const platform::DisplayObjectPtr& o) { return stage()->indexOf(o.get()).value_or(0); }
    void openQuestion() {
        core::application::layer::OverlayOptions o;
        o.params = {{"text", "Leave?"}};
        app->view->showOverlay("general.Question", o);
        // Gives the overlay time to open before the order on the stage is compared.
        advance(500);
    }
};

TEST_F(TutorialStageLayers, AnOverlayOpenedDuringAStepLiesAboveItAndFingerDetectorsStayOnTop) {
    auto overlays = app->view->getOverlayManager();
    auto step = TutorialOverlay::create<ProbeStep>();
    EXPECT_GT(indexOnStage(step), indexOnStage(overlays)) << "a new step lies above the overlay layer";
    auto finger = TutorialDragging::create();
    step->insert(finger);
    finger->startDragging(0, 0, 100, 0, 0);
    auto detector = finger->getTouchDetector();
    openQuestion();
    EXPECT_GT(indexOnStage(overlays), indexOnStage(step)) << "an overlay opened during the step lies above it";
    EXPECT_EQ(indexOnStage(detector), stage()->numChildren()) << "the detector stays on top";
    // A scene change, with a background image carried on the stage, lifts neither the scenes nor
    // the image above the layers.
    app->view->redirect("empty", {.time = 0});
    advance(100);
    app->view->redirect("layersProbe", {.time = 0});
    advance(100);
    // The scene manager's own stage is one child of the display stage. Its index stands for all
    // scenes at once.
    const int scenes = indexOnStage(platform::SceneManager::current().stage());
    EXPECT_LT(scenes, indexOnStage(step));
    EXPECT_LT(scenes, indexOnStage(overlays));
    int images = 0;
    for (const auto& child : stage()->children()) {
        if (child->typeName() != std::string("Image")) continue;
        ++images;
        EXPECT_LT(indexOnStage(child), indexOnStage(step)) << "the carried image";
    }
    // Makes sure that the loop really compared an image. Without one on the stage its check would
    // be skipped and the test would prove nothing.
    EXPECT_EQ(images, 1);
    EXPECT_EQ(indexOnStage(detector), stage()->numChildren());
    // A second step made now lies above the open overlay.
    auto second = TutorialOverlay::create<ProbeStep>();
    EXPECT_GT(indexOnStage(second), indexOnStage(overlays));
    // The layer belongs to the step as a stage child, and a step gets it on creation without the
    // test setting it.
    EXPECT_EQ(core::application::layer::stageLayerOf(second.get()), core::application::layer::StageLayer::TutorialOverlay);
    step->removeSelf();
    second->removeSelf();
}

}  // namespace
