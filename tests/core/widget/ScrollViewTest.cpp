/*
 * Drives a scrollable, zoomable view with injected touches and wheel turns, and checks where its
 * content ends up, which hooks fire and which zoom values are reported. Content is placed from the
 * view's centre: its x and y are minus the centred content point times the zoom, and the expected
 * numbers follow from that. Tests activate a view before sending it input, and those that pan
 * centre it first to get a known start. Speeds and animations move on as frames are advanced, so
 * the frames placed between touch events decide the result.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/DisplayFixture.h"
#include "core/widget/ScrollListVertical.h"
#include "core/widget/ScrollView.h"
#include "platform/display/Shapes.h"

namespace {

using core::widget::ContentLimits;
using core::widget::ScrollView;
using core::widget::ScrollViewOptions;

// Opens the protected parts the maps use.
class TestView : public ScrollView {
public:
    using ScrollView::ScrollView;
    using ScrollView::clampMove;
    using ScrollView::getContentX;
    using ScrollView::getContentY;
    // build runs after construction, when a shared pointer already holds the view.
    static std::shared_ptr<TestView> make(ScrollViewOptions o) {
        auto v = platform::makeDisplayObject<TestView>(std::move(o));
        v->build();
        return v;
    }
    void setScale(double s) {
        _scale = s;
        updateScale();
    }
    // Each counter goes up when the view calls the matching hook below, so tests can check how
    // often a gesture started and ended.
    int zoomStarts = 0, zoomEnds = 0, scrollStarts = 0, scrollEnds = 0, velocityEnds = 0;

protected:
    void onZoomStart() override { ++zoomStarts; }
    void onZoomEnd() override { ++zoomEnds; }
    void onScrollStart(double, double) override { ++scrollStarts; }
    void onScrollEnd(double, double) override { ++scrollEnds; }
    void onVelocityEnd(double, double) override { ++velocityEnds; }
};

class ScrollViewTest : public coretest::DisplayTest {
protected:
    // A view of 1000 x 500 over a content of 2000 x 1000 points.
    std::shared_ptr<TestView> makeView(ScrollViewOptions o = {}) {
        // Fills in a size just where it is missing, so a test can set other options and still get
        // the usual view.
        o.width = o.width.value_or(1000);
        o.height = o.height.value_or(500);
        auto v = TestView::make(std::move(o));
        v->insert(platform::Rect::create(2000, 1000));
        return v;
    }
    // The raw position, not corrected for zoom: at zoom 2 with content point 1000 in the centre it
    // is -2000.
    double cx(const std::shared_ptr<TestView>& v) { return v->content()->x; }
    double cy(const std::shared_ptr<TestView>& v) { return v->content()->y; }
    // id tells the fingers apart; one-finger tests use the default, and a pinch passes 1 and 2.
    void touch(const char* phase, double x, double y, int id = 1) { input().injectTouch(phase, x, y, id); }
    double frameMs() { return rt->frameIntervalMs(); }
};

TEST_F(ScrollViewTest, ClampKeepsTheViewInsideTheLimits) {
    struct Case {
        const char* what;
        double contentWidth;
        std::optional<ContentLimits> limits;
        double x, y, expectX, expectY;
    };
    // In a 1000 x 500 view, x may run from -500, the content's left end at the view's left edge,
    // down to 500 - 2000 = -1500, and y from -250 down to 250 - 1000 = -750. Given limits replace
    // the content's ends: 180 to 1820 allows -180 - 500 = -680 down to 500 - 1820 = -1320. At a
    // width of 600 the lower bound, 500 - 600 = -100, lies above -500 and wins.
    const std::vector<Case> cases = {
        {"inside stays", 2000, std::nullopt, -800, -400, -800, -400},
        {"past the origin", 2000, std::nullopt, 0, 0, -500, -250},
        {"past the far end", 2000, std::nullopt, -3000, -2000, -1500, -750},
        {"exactly at the far end", 2000, std::nullopt, -1500, -750, -1500, -750},
        // Narrower than the view: the content's right end lands at the view's right edge.
        {"narrow content", 600, std::nullopt, -500, -400, -100, -400},
        {"given limits", 2000, ContentLimits{180, 1820, 120, 1000}, 0, 0, -680, -370},
        {"given limits far end", 2000, ContentLimits{180, 1820, 120, 1000}, -5000, -5000, -1320, -750},
    };
    for (const auto& c : cases) {
        ScrollViewOptions o;
        o.width = 1000;
        o.height = 500;
        o.contentLimits = c.limits;
        auto v = TestView::make(o);
        v->insert(platform::Rect::create(c.contentWidth, 1000));
        const auto p = v->clampMove(c.x, c.y);
        EXPECT_DOUBLE_EQ(p.x, c.expectX) << c.what;
        EXPECT_DOUBLE_EQ(p.y, c.expectY) << c.what;
        v->removeSelf();
    }
}

TEST_F(ScrollViewTest, DeadZoneIsPassedWithoutAJump) {
    ScrollViewOptions o;
    o.scrollDeadzone = 20;
    auto v = makeView(o);
    v->activate();
    // Puts content point (1000, 500) in the centre, so x is -1000 and y is -500.
    v->centerToCoords(1000, 500);
    const double x0 = cx(v);

    // 15 points and lifted: nothing moves, and no fling follows.
    touch("began", 500, 250);
    touch("moved", 485, 250);
    // Without a frame between move and release no speed could be measured, and the check that no
    // fling follows would prove nothing.
    rt->advanceFrames(1);
    touch("ended", 485, 250);
    rt->advanceFrames(5);
    EXPECT_EQ(cx(v), x0);

    touch("began", 500, 250);
    touch("moved", 475, 250);  // 25 left: past the dead zone, still no move
    EXPECT_EQ(cx(v), x0);
    touch("moved", 470, 250);  // 30 left: the 5 beyond the zone
    // The move that left the zone, at 475, is the point to count from: 470 - 475 = -5, and below
    // 460 - 475 = -15.
    EXPECT_EQ(cx(v), x0 - 5);
    touch("moved", 460, 255);  // then point for point
    EXPECT_EQ(cx(v), x0 - 15);
    EXPECT_EQ(cy(v), -500 + 5);
    touch("ended", 460, 255);
    // The touch that stayed inside the dead zone counts as a scroll start and end too.
    EXPECT_EQ(v->scrollStarts, 2);
    EXPECT_EQ(v->scrollEnds, 2);
}

TEST_F(ScrollViewTest, PanStepThatWouldCrossALimitLeavesThatAxis) {
    auto v = makeView();
    v->activate();
    v->centerToCoords(510, 500);  // x = -510, 10 points inside the limit -500
    touch("began", 500, 250);
    touch("moved", 505, 250);  // right by 5: still inside
    EXPECT_EQ(cx(v), -505);
    touch("moved", 515, 260);  // right by 10 more would pass -500: x stays, y moves
    // -505 + 10 = -495 is past the limit, and the step is dropped whole for x, not cut to the 5
    // points that would fit. y goes from -500 to -490.
    EXPECT_EQ(cx(v), -505);
    EXPECT_EQ(cy(v), -490);
    touch("ended", 515, 260);
}

TEST_F(ScrollViewTest, PinchStepsOneTenthPerFourthMove) {
    ScrollViewOptions o;
    o.scaleMin = 0.6;
    o.scaleMax = 1.5;
    std::vector<double> zooms;
    o.onZoomChanged = [&](double z) { zooms.push_back(z); };
    auto v = makeView(o);
    v->activate();
    v->centerToCoords(1000, 500);

    touch("began", 450, 250, 1);
    touch("began", 550, 250, 2);  // 100 apart
    EXPECT_EQ(v->zoomStarts, 1);
    touch("moved", 440, 250, 1);
    touch("moved", 560, 250, 2);
    touch("moved", 435, 250, 1);  // three moves only count
    EXPECT_DOUBLE_EQ(v->getZoom(), 1);
    touch("moved", 570, 250, 2);  // 135 apart at the fourth: one step, not three
    // The fourth move event, counted over both fingers, is the one that compares distances: 100 at
    // the start, 135 here. However large the gain, it gives a single step of 0.1.
    EXPECT_DOUBLE_EQ(v->getZoom(), 1.1);
    EXPECT_EQ(zooms, (std::vector<double>{1.1}));

    // Spreading on and on never passes the bound.
    double left = 435, right = 570;
    // Each pass sends two moves, so 80 passes give 40 comparisons, far more than the four steps
    // from 1.1 to 1.5.
    for (int i = 0; i < 80; ++i) {
        left -= 3;
        right += 3;
        touch("moved", left, 250, 1);
        touch("moved", right, 250, 2);
    }
    EXPECT_DOUBLE_EQ(v->getZoom(), 1.5);
    // Closing them steps back down to the lower bound.
    for (int i = 0; i < 200; ++i) {
        // The fingers start 615 apart and close by 2.4 a pass, so they end 135 apart and do not
        // cross.
        left += 1.2;
        right -= 1.2;
        touch("moved", left, 250, 1);
        touch("moved", right, 250, 2);
    }
    EXPECT_DOUBLE_EQ(v->getZoom(), 0.6);
    // The values reported on the way have to respect the bounds as well, not just the final zoom.
    for (double z : zooms) {
        EXPECT_GE(z, 0.6);
        EXPECT_LE(z, 1.5);
    }
}

TEST_F(ScrollViewTest, RemainingFingerMakesNoJumpAtItsFirstMove) {
    auto v = makeView();
    v->activate();
    v->centerToCoords(1000, 500);
    touch("began", 300, 250, 1);
    touch("began", 700, 250, 2);
    touch("moved", 350, 250, 1);  // the first finger moves during the pinch
    touch("moved", 710, 250, 2);
    touch("moved", 360, 250, 1);
    touch("moved", 720, 250, 2);  // pinch step
    touch("ended", 720, 250, 2);
    // Read after the lift, so whatever the pinch did to the position is already in it.
    const double x0 = cx(v), y0 = cy(v);
    touch("moved", 365, 252, 1);
    // Counted from 360, the finger's last place in the pinch. Counting from 300, where it went
    // down, would make a jump of 65.
    EXPECT_EQ(cx(v), x0 + 5);
    EXPECT_EQ(cy(v), y0 + 2);
    touch("ended", 365, 252, 1);
}

TEST_F(ScrollViewTest, WheelZoomsInStepsUpToTheBound) {
    ScrollViewOptions o;
    o.scale = 1.45;
    o.scaleMin = 1;
    o.scaleMax = 1.5;
    std::vector<double> zooms;
    o.onZoomChanged = [&](double z) { zooms.push_back(z); };
    auto v = makeView(o);
    v->activate();  // applies 1.45
    // Activation reports the starting scale; dropping it leaves the wheel's reports alone in the
    // list.
    zooms.clear();
    v->centerToCoords(1000, 500);
    input().injectMouseWheel(500, 250, 0, 1);
    // 1.45 + 0.1 would be 1.55 and is cut to 1.5. The second turn changes nothing, so it adds no
    // report.
    EXPECT_DOUBLE_EQ(v->getZoom(), 1.5);
    input().injectMouseWheel(500, 250, 0, 1);
    EXPECT_DOUBLE_EQ(v->getZoom(), 1.5);
    EXPECT_EQ(zooms, (std::vector<double>{1.5}));
    // The content point under the view's centre stays there when the wheel turns at the centre.
    const double centreBefore = -cx(v) / v->getZoom();
    input().injectMouseWheel(500, 250, 0, -1);
    EXPECT_DOUBLE_EQ(v->getZoom(), 1.4);
    EXPECT_NEAR(-cx(v) / v->getZoom(), centreBefore, 1.0);

    v->deactivate();
    input().injectMouseWheel(500, 250, 0, 1);
    EXPECT_DOUBLE_EQ(v->getZoom(), 1.4) << "an inactive view does not listen to the wheel";
    // Removed so that the next view has the wheel to itself.
    v->removeSelf();

    // From scale 1, the content point under the mouse stays under it.
    auto w = makeView();
    w->activate();
    w->centerToCoords(1000, 500);
    // The mouse is 200 right of the view's centre and x is -1000, so it points at content 1200. At
    // zoom 1.1 that point stays put if x becomes 200 - 1320 = -1120.
    const double underMouse = (700 - 500 - cx(w)) / w->getZoom();
    input().injectMouseWheel(700, 250, 0, 1);
    EXPECT_DOUBLE_EQ(w->getZoom(), 1.1);
    EXPECT_NEAR((700 - 500 - cx(w)) / w->getZoom(), underMouse, 1.0);
}

TEST_F(ScrollViewTest, TheWheelGoesToTheWidgetUnderThePointer) {
    auto v = makeView();  // 1000 x 500 at the top left
    v->activate();
    v->centerToCoords(1000, 500);
    // A list of 300 x 300 over the view's top-left corner, ten rows of 100 points.
    auto list = core::widget::ScrollListVertical::create(300, 300);
    list->setMaxItemsPerRow(3);
    std::vector<platform::DisplayObjectPtr> cells;
    for (int i = 0; i < 30; ++i) cells.push_back(platform::Rect::create(100, 100));
    list->initWithItems(cells);
    // Lets the scroll started by initWithItems end, so it cannot disturb the offsets measured
    // below.
    rt->advance(600);
    ASSERT_EQ(list->getContentPosition().y, 0);

    struct Case {
        const char* what;
        double x, y, scrollY;
        double listY, zoom;
    };
    // The cases build on each other. A notch is 60 points: one gives -60, two more give -180, and
    // five back would give 120, which stops at 0. The zoom of 1.1 from the fourth case still
    // stands in the fifth.
    const Case cases[] = {
        {"over the list, towards the user", 150, 150, 1, -60, 1},
        {"over the list, two notches", 150, 150, 2, -180, 1},
        {"over the list, back past the top", 150, 150, -5, 0, 1},
        {"over the view beside the list", 700, 250, 1, 0, 1.1},
        {"outside both", 500, 700, 1, 0, 1.1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The injection returns whether a widget took the wheel; below y 500 there is none.
        EXPECT_EQ(input().injectMouseWheel(c.x, c.y, 0, c.scrollY), c.y < 500);
        EXPECT_DOUBLE_EQ(list->getContentPosition().y, c.listY);
        EXPECT_DOUBLE_EQ(v->getZoom(), c.zoom);
    }
    // The list stops at its end.
    for (int i = 0; i < 20; ++i) input().injectMouseWheel(150, 150, 0, 1);
    EXPECT_DOUBLE_EQ(list->getContentPosition().y, list->minContentY());
    EXPECT_DOUBLE_EQ(list->minContentY(), 300 - 1000);
    list->removeSelf();
}

TEST_F(ScrollViewTest, FlingGlidesOnAndSlowsDown) {
    auto v = makeView();
    v->activate();
    v->centerToCoords(700, 500);  // room for the whole glide before the limit
    // Moving by the frame's own length during one frame gives this speed at any frame rate.
    const double step = frameMs();  // one point per millisecond
    touch("began", 600, 250);
    rt->advanceFrames(1);
    touch("moved", 600 - step, 250);
    rt->advanceFrames(1);
    EXPECT_NEAR(v->velocityX(), -1, 1e-9);
    const double x0 = cx(v);
    touch("ended", 600 - step, 250);
    EXPECT_TRUE(v->isFlinging());
    rt->advanceFrames(1);
    // The speed is cut to 0.95 before the first glide step, not after it.
    EXPECT_NEAR(cx(v), x0 - 0.95 * step, 1e-6);
    int frames = 1;
    // The cap of 500 ends the loop should the glide not stop.
    while (v->isFlinging() && frames < 500) {
        rt->advanceFrames(1);
        ++frames;
    }
    // 0.95 to the power of 90 is just under 0.01, so about 90 frames bring the speed down to a
    // hundredth of its start.
    EXPECT_GE(frames, 88);
    EXPECT_LE(frames, 92);
    EXPECT_EQ(v->velocityEnds, 1);
    // The glide adds up to the geometric sum of the frame steps.
    EXPECT_NEAR(x0 - cx(v), step * 0.95 / 0.05, step * 0.5);
}

TEST_F(ScrollViewTest, FlingVelocityIsBoundedAndAStillFingerLeavesNone) {
    auto v = makeView();
    v->activate();
    v->centerToCoords(1000, 500);
    touch("began", 600, 250);
    rt->advanceFrames(1);
    touch("moved", 500, 250);  // 100 points in one frame: 3 per ms
    rt->advanceFrames(1);
    // The measured -3 is cut to a size of 2 and keeps its sign.
    EXPECT_DOUBLE_EQ(v->velocityX(), -2);
    rt->advanceFrames(1);  // stood still for a frame
    EXPECT_DOUBLE_EQ(v->velocityX(), 0);
    const double x0 = cx(v);
    touch("ended", 500, 250);
    rt->advanceFrames(3);
    EXPECT_EQ(cx(v), x0);
    EXPECT_FALSE(v->isFlinging());
}

TEST_F(ScrollViewTest, AnimatedZoomAndMove) {
    std::vector<double> zooms;
    ScrollViewOptions o;
    o.onZoomChanged = [&](double z) { zooms.push_back(z); };
    auto v = makeView(o);
    v->activate();
    // The return value is the duration in milliseconds, so 0 means there is nothing to wait for.
    EXPECT_DOUBLE_EQ(v->animateScale(1, 500, 250), 0) << "already at that scale";
    EXPECT_DOUBLE_EQ(v->animateScale(2, 1000, 500), 1000);
    // Touches are handled during an animated zoom.
    touch("began", 500, 250);
    touch("moved", 480, 250);
    touch("ended", 480, 250);
    EXPECT_EQ(v->scrollStarts, 1);
    rt->advance(1100);
    EXPECT_DOUBLE_EQ(v->getZoom(), 2);
    EXPECT_GT(zooms.size(), 3u) << "every eased value is reported";
    EXPECT_DOUBLE_EQ(zooms.back(), 2);
    // The target (1000, 500) times zoom 2: the drag made during the animation leaves no trace in
    // the end position.
    EXPECT_DOUBLE_EQ(cx(v), -2000);
    EXPECT_DOUBLE_EQ(cy(v), -1000);

    const double time = v->animateMove(700, 400);
    // From (1000, 500) to (700, 400) is 300 and 100 content points, which at zoom 2 are 600 and
    // 200 on screen. That makes about 566 ms.
    EXPECT_DOUBLE_EQ(time, 20 * std::sqrt(600 + 200));
    EXPECT_TRUE(v->isInputLocked());
    touch("began", 500, 250);
    touch("moved", 400, 250);
    touch("ended", 400, 250);
    EXPECT_EQ(v->scrollStarts, 1) << "touches during an animated move are ignored";
    rt->advance(time + 50);
    EXPECT_FALSE(v->isInputLocked());
    EXPECT_DOUBLE_EQ(cx(v), -1400);
    EXPECT_DOUBLE_EQ(cy(v), -800);
}

TEST_F(ScrollViewTest, DeactivateCancelsAnimationsAndLiftsTheLock) {
    auto v = makeView();
    v->activate();
    v->animateMove(1500, 750, 1000);
    rt->advance(100);
    // Comes 100 ms into a move of 1000: the content has to stay where it is then, not jump to the
    // target or glide on.
    v->deactivate();
    EXPECT_FALSE(v->isInputLocked());
    const double x = cx(v);
    rt->advance(1000);
    EXPECT_EQ(cx(v), x);
}

TEST_F(ScrollViewTest, InsertAfterRemovalIsReported) {
    auto v = makeView();
    v->removeSelf();
    // The view's content went with the removal, so the insert has nowhere to go and ends in a
    // single report.
    v->insert(platform::Rect::create(10, 10));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].title, "ScrollView");
    EXPECT_EQ(v->content(), nullptr);
}

TEST_F(ScrollViewTest, LockedViewIgnoresTouchesAndThirdFingerChangesNothing) {
    ScrollViewOptions o;
    o.locked = true;
    auto locked = makeView(o);
    locked->activate();
    // Placing the content by code works on a locked view; the lock holds back touches.
    locked->centerToCoords(1000, 500);
    touch("began", 500, 250);
    touch("moved", 400, 250);
    touch("ended", 400, 250);
    EXPECT_EQ(locked->content()->x, -1000);
    locked->removeSelf();

    auto v = makeView();
    v->activate();
    v->centerToCoords(1000, 500);
    touch("began", 400, 250, 1);
    touch("began", 600, 250, 2);
    touch("began", 500, 100, 3);
    touch("ended", 500, 100, 3);  // the third finger's end releases neither tracked finger
    touch("ended", 600, 250, 2);
    // The pinch ends once, when its second finger lifts, in spite of the extra finger.
    EXPECT_EQ(v->zoomEnds, 1);
    touch("moved", 390, 250, 1);
    // The finger went from 400 to 390, so x is -1000 - 10.
    EXPECT_EQ(cx(v), -1010) << "the first finger still pans";
    touch("ended", 390, 250, 1);
}

}  // namespace
