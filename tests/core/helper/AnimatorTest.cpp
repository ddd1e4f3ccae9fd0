/*
 * Runs the animator's effects on one rectangle under a clock the tests advance by hand, and checks
 * values on the way, end values and completion callbacks. An effect is started through the shared
 * animator, advance() drives its transitions, and the rectangle's properties are read back. Times
 * are compared with some slack, since progress happens frame by frame.
 */
#include <string>
#include <vector>

#include "../DisplayFixture.h"
#include "core/helper.h"
#include "core/helper/Animator.h"
#include "platform/display/Shapes.h"

namespace {

using core::helper::Animator;

class AnimatorTest : public coretest::DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        // The expected values below are derived from these numbers: width 100 and the resting
        // position 200, 300.
        rect = platform::Rect::create(100, 50);
        rect->x = 200;
        rect->y = 300;
    }
    Animator& animator() { return core::helper::animator(); }
    std::shared_ptr<platform::Rect> rect;
};

TEST_F(AnimatorTest, ZoomInOutRepeatsUpToMaxCount) {
    struct Case {
        int maxCount;
        std::vector<double> completions;  // end times, frame-rounded
    };
    // One round takes 500 ms, so three end at 1500. A count of 0 means no end: nothing completes
    // within the 5000 ms.
    for (const Case& c : {Case{1, {500}}, Case{3, {1500}}, Case{0, {}}}) {
        SCOPED_TRACE(c.maxCount);
        std::vector<double> done;
        core::helper::ZoomInOutOptions o;
        o.maxCount = c.maxCount;
        o.onComplete = [&] { done.push_back(rt->nowMs()); };
        // The clock runs on from case to case, so end times are measured from here.
        const double start = rt->nowMs();
        std::string tag = animator().zoomInOut(rect, o);
        EXPECT_DOUBLE_EQ(rect->xScale, 0.4);
        // At scale 0.4 the width shrinks from 100 to 40. Shifting x by half of the lost 60, to
        // 230, keeps the zoom centred.
        EXPECT_DOUBLE_EQ(rect->x, 200 + (100 - 40) / 2.0);
        advance(5000);
        ASSERT_EQ(done.size(), c.completions.size());
        for (std::size_t i = 0; i < done.size(); ++i) EXPECT_NEAR(done[i] - start, c.completions[i], 70);
        // Stops the endless case, whose callback refers to the vector local to this round. It may
        // be caught at any size, so the resting values are checked just for the counted cases.
        rt->transitions().cancelTag(tag);
        if (c.maxCount > 0) {
            EXPECT_DOUBLE_EQ(rect->xScale, 1);
            EXPECT_DOUBLE_EQ(rect->x, 200);
            EXPECT_DOUBLE_EQ(rect->y, 300);
        }
    }
}

TEST_F(AnimatorTest, ShakeSwingsBothWaysAndReturnsAfterDurationPlusTwoSpeeds) {
    double minX = 1e9, maxX = -1e9;
    int done = 0;
    core::helper::ShakeOptions o;
    o.onComplete = [&] { ++done; };
    // Fixes the random swings so that each run of the test sees the same ones.
    core::helper::seedRandom(7);
    animator().shake(rect, o);
    for (int i = 0; i < 12; ++i) {
        advance(1000.0 / 30);
        minX = std::min(minX, rect->x);
        maxX = std::max(maxX, rect->x);
    }
    EXPECT_EQ(done, 0);  // 400 ms have not passed
    // Swings of 5 to 10 points to either side (sampled once per frame).
    EXPECT_LT(minX, 198);
    // The outer bounds are the largest swing, 200 - 10 and 200 + 10. The inner ones, 198 and 202,
    // are looser than the smallest swing of 5 because a sample per frame can miss the peak.
    EXPECT_GE(minX, 190);
    EXPECT_GT(maxX, 202);
    EXPECT_LE(maxX, 210);
    advance(100);
    EXPECT_EQ(done, 1);
    EXPECT_DOUBLE_EQ(rect->x, 200);
    EXPECT_DOUBLE_EQ(rect->y, 300);
}

TEST_F(AnimatorTest, RemovalDuringBlinkStopsItWithoutCallbacks) {
    int done = 0;
    core::helper::BlinkOptions o;
    o.time = 100;
    o.maxCount = 2;
    o.onComplete = [&] { ++done; };
    animator().blink(rect, o);
    advance(100);
    EXPECT_NEAR(rect->alpha, 0, 1e-9);
    advance(100);
    EXPECT_NEAR(rect->alpha, 1, 1e-9);
    advance(50);
    // At 250 ms the second of two blinks is under way. Removing the object must end the effect
    // without onComplete and leave no transition behind.
    rect->removeSelf();
    advance(1000);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(rt->transitions().activeCount(), 0u);

    auto other = platform::Rect::create(10, 10);
    o.time = 100;
    // The options are reused with the same callback, so a count of 1 belongs to this second run
    // alone.
    animator().blink(other, o);
    advance(1000);
    EXPECT_EQ(done, 1);  // two blinks, then onComplete
}

TEST_F(AnimatorTest, TransitionListRunsStepsInOrderAndNothingAfter) {
    std::vector<std::string> log;
    std::vector<core::helper::TransitionStep> steps(3);
    steps[0].duration = 100;
    steps[0].x = 10;
    // Logs x at the moment of the callback: 10 shows that the step has reached its target before
    // it reports.
    steps[0].onComplete = [&] { log.push_back("1@" + std::to_string(rect->x)); };
    steps[1].duration = 100;
    // Properties a step does not set keep what earlier steps gave them, so x is still 10 at the
    // end.
    steps[1].xScale = 2;
    steps[1].onComplete = [&] { log.push_back("2"); };
    steps[2].duration = 100;
    steps[2].y = 5;
    steps[2].yScale = 3;
    steps[2].onComplete = [&] { log.push_back("3"); };
    animator().playTransitionList(rect, steps);
    advance(1000);
    EXPECT_EQ(log, (std::vector<std::string>{"1@" + std::to_string(10.0), "2", "3"}));
    EXPECT_DOUBLE_EQ(rect->x, 10);
    EXPECT_DOUBLE_EQ(rect->xScale, 2);
    EXPECT_DOUBLE_EQ(rect->y, 5);
    EXPECT_DOUBLE_EQ(rect->yScale, 3);
    EXPECT_EQ(rt->transitions().activeCount(), 0u);
}

TEST_F(AnimatorTest, MoveBezierMakesTenMovesAndEndsAtTheTarget) {
    std::vector<double> done;
    core::helper::MoveBezierOptions o;
    o.endX = 600;
    o.endY = 100;
    o.duration = 900;
    o.onComplete = [&] { done.push_back(rt->nowMs()); };
    animator().moveBezier(rect, o);
    // The whole path is scheduled at once as ten transitions. Together they outlast the given
    // duration: with 900 the end comes near 1000, and 950 is still too early.
    EXPECT_EQ(rt->transitions().activeCount(), 10u);
    advance(950);
    EXPECT_TRUE(done.empty());
    advance(100);
    ASSERT_EQ(done.size(), 1u);
    EXPECT_NEAR(done[0], 1000, 34);
    EXPECT_DOUBLE_EQ(rect->x, 600);
    EXPECT_DOUBLE_EQ(rect->y, 100);
}

TEST_F(AnimatorTest, FadesUseTheirDefaultAlphaAndPassExtraProperties) {
    core::helper::FadeOptions out;
    out.time = 100;
    // Extra properties are animated along with alpha: x travels from 200 to 0 in the same 100 ms.
    out.extra = {{"x", 0}};
    animator().fadeOut(rect, out);
    advance(100);
    EXPECT_DOUBLE_EQ(rect->alpha, 0);
    EXPECT_DOUBLE_EQ(rect->x, 0);
    core::helper::FadeOptions in;
    in.time = 100;
    int done = 0;
    in.onComplete = [&] { ++done; };
    // Starts from the alpha 0 that fadeOut left, so reaching 1 is a real change.
    animator().fadeIn(rect, in);
    advance(100);
    EXPECT_DOUBLE_EQ(rect->alpha, 1);
    EXPECT_EQ(done, 1);
}

TEST_F(AnimatorTest, WiggleEasingEndsAtTheTargetAndWiggleUsesIt) {
    auto square = [](double t) { return t * t; };
    auto e = Animator::wiggleEasing(5, square, square);
    EXPECT_DOUBLE_EQ(e(0, 1000, 10, 20), 10);  // no amplitude at the start
    // The arguments are elapsed time, duration, start and change, so the end value is 10 + 20 =
    // 30.
    EXPECT_DOUBLE_EQ(e(1000, 1000, 10, 20), 30);
    double lo = 1e9, hi = -1e9;
    for (int t = 0; t <= 1000; t += 5) {
        lo = std::min(lo, e(t, 1000, 10, 20));
        hi = std::max(hi, e(t, 1000, 10, 20));
    }
    EXPECT_LT(lo, 10);  // it swings below the start on the way
    // The curve dips below its start but does not overshoot the target: the highest sample is 30.
    EXPECT_NEAR(hi, 30, 1e-6);

    // Registers the curve under a name; this has to happen before wiggle() asks for it by that
    // name.
    Animator::addWiggleEasing("angryWiggle", 5, square, square);
    ASSERT_NE(platform::Transitions::easing("angryWiggle"), nullptr);
    core::helper::WiggleOptions o;
    o.properties = {{"rotation", 15}};
    o.time = 300;
    o.transition = "angryWiggle";
    int done = 0;
    o.onComplete = [&] { ++done; };
    animator().wiggle(rect, o);
    advance(400);
    EXPECT_DOUBLE_EQ(rect->rotation, 15);
    EXPECT_EQ(done, 1);
}

}  // namespace
