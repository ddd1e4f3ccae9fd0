/*
 * Checks the easing curves and the transition engine against times and values that can be worked
 * out by hand. The easing tests call the curves directly. The transition tests start moves on a
 * map-backed target, push the runtime's manual clock forward and then read the target's values and
 * the callback counters. Since the clock moves just when a test advances it, a position such as 25
 * after 100 of 400 ms is exact and repeatable. Callbacks run inside the advance or cancel call, so
 * the counters can be read straight afterwards.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/Runtime.h"

using namespace platform;

namespace {

// A target whose properties live in a map, so a test can read, change or miss a property by name.
// The transitions reach it through the three overridden methods, while the tests write to `values`
// and `alive` directly to play the part of other code.
class Box : public Tweenable {
public:
    // The transparent comparator std::less<> lets find() take a string_view without first building
    // a std::string. The keys listed here are the whole set of properties a box knows.
    std::map<std::string, double, std::less<>> values{{"x", 0}, {"y", 0}, {"alpha", 1}};
    bool alive = true;

    // An unknown name gives false and leaves `out` untouched, so the caller must look at the
    // result before using the value.
    bool tweenGet(std::string_view p, double& out) const override {
        auto it = values.find(p);
        if (it == values.end()) return false;
        out = it->second;
        return true;
    }
    // Uses find() and not operator[], which would insert the missing key.
    // DeltaAndFromAndUnknownProperties relies on this when it checks that the unknown name did not
    // appear in the map.
    bool tweenSet(std::string_view p, double v) override {
        auto it = values.find(p);
        if (it == values.end()) return false;
        it->second = v;
        return true;
    }
    bool tweenAlive() const override { return alive; }
    double x() const { return values.at("x"); }
};

// Counts the callbacks of one transition. The lambdas hold a pointer to this object, so it must
// stay in place and outlive the transition they are wired to; the tests finish or cancel a
// transition before its counter goes out of scope.
struct Calls {
    int start = 0, complete = 0, cancel = 0, repeat = 0;
    void wire(TransitionParams& p) {
        p.onStart = [this] { ++start; };
        p.onComplete = [this] { ++complete; };
        p.onCancel = [this] { ++cancel; };
        p.onRepeat = [this] { ++repeat; };
    }
};

// Builds 1 + 10 * 4 = 41 names by putting the kind before the family, for example "in" + "Sine"
// gives "inSine". A family added here is covered by both the end point test and the exact end
// value test.
std::vector<std::string> builtInEasings() {
    std::vector<std::string> names{"linear"};
    for (const char* family : {"Sine", "Quad", "Cubic", "Quart", "Quint", "Expo", "Circ", "Back", "Elastic", "Bounce"})
        for (const char* kind : {"in", "out", "inOut", "outIn"}) names.push_back(std::string(kind) + family);
    return names;
}

// A curve takes the elapsed time, the duration, the start value and the change, in that order. The
// fourth argument is a difference and not the end value, which is why the end is b + c.
TEST(Easings, EveryCurveStartsAtBAndEndsAtBPlusC) {
    for (const std::string& name : builtInEasings()) {
        const Easing* e = Transitions::easing(name);
        ASSERT_NE(e, nullptr) << name;
        // The triples cover a plain unit move, a falling one and a very short one across zero: 10
        // with a change of -4 must end at 6, and -2 with a change of 250 at 248.
        for (auto [d, b, c] : {std::tuple{500.0, 0.0, 1.0}, {300.0, 10.0, -4.0}, {1.0, -2.0, 250.0}}) {
            EXPECT_NEAR((*e)(0, d, b, c), b, 1e-9) << name << " at t=0, d=" << d;
            EXPECT_NEAR((*e)(d, d, b, c), b + c, 1e-9) << name << " at t=d, d=" << d;
        }
    }
}

// `half` is the share of the change reached at half the duration. With t = 200, d = 400, b = 10
// and c = 100, inCubic gives 10 + 100 * 0.125 = 22.5. The share may leave the range 0 to 1: inBack
// has about -0.088, so it dips below its start to about 1.23. For outBounce the formula comes to
// 0.765625.
TEST(Easings, MidpointsOfKnownCurves) {
    const struct { const char* name; double half; } cases[] = {
        {"linear", 0.5},       {"inQuad", 0.25},    {"outQuad", 0.75},       {"inOutQuad", 0.5},
        {"inCubic", 0.125},    {"outCubic", 0.875}, {"inOutCubic", 0.5},     {"outInQuad", 0.5},
        {"inQuart", 0.0625},   {"inQuint", 0.03125}, {"inExpo", 1.0 / 32},   {"outExpo", 1 - 1.0 / 32},
        {"inSine", 1 - 0.70710678118654752}, {"outSine", 0.70710678118654752},
        {"inBack", 0.25 * (2.70158 * 0.5 - 1.70158)}, {"outBounce", 7.5625 * (0.5 - 1.5 / 2.75) * (0.5 - 1.5 / 2.75) + 0.75},
        {"continuousLoop", 1.0},
    };
    for (const auto& tc : cases) {
        const Easing* e = Transitions::easing(tc.name);
        ASSERT_NE(e, nullptr) << tc.name;
        EXPECT_NEAR((*e)(200, 400, 10, 100), 10 + 100 * tc.half, 1e-9) << tc.name;
    }
}

// At 100 of 400 ms the curve equals outCubic at its own midpoint over a change of 50, so 50 *
// 0.875 = 43.75, well ahead of the linear 25.
TEST(Easings, OutInHalvesMeetAtTheMiddleFromTheOutSide) {
    const Easing& outIn = *Transitions::easing("outInCubic");
    const Easing& out = *Transitions::easing("outCubic");
    // First half: the "out" curve over half the change, at double speed.
    EXPECT_NEAR(outIn(100, 400, 0, 100), out(200, 400, 0, 50), 1e-9);
    EXPECT_GT(outIn(100, 400, 0, 100), 25);  // ahead of linear early on
    EXPECT_LT(outIn(300, 400, 0, 100), 75);  // behind linear late
}

// Half the duration takes the value from 5 to 15 and the other half brings it back, so the end
// value is the start value and not b + c.
TEST(Easings, ContinuousLoopGoesToTheEndAndBack) {
    const Easing& e = *Transitions::easing("continuousLoop");
    EXPECT_NEAR(e(0, 100, 5, 10), 5, 1e-12);
    EXPECT_NEAR(e(25, 100, 5, 10), 10, 1e-12);
    EXPECT_NEAR(e(50, 100, 5, 10), 15, 1e-12);
    EXPECT_NEAR(e(75, 100, 5, 10), 10, 1e-12);
    EXPECT_NEAR(e(100, 100, 5, 10), 5, 1e-12);
}

// The registry is reached through static functions, so no Runtime is needed. A lookup of an
// unknown name gives a null pointer, while registering under an empty name throws.
TEST(Easings, UnknownNamesAndRegistration) {
    EXPECT_EQ(Transitions::easing("noSuchCurve"), nullptr);
    Transitions::registerEasing("testStep", [](double t, double d, double b, double c) { return t < d ? b : b + c; });
    const Easing* e = Transitions::easing("testStep");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ((*e)(10, 100, 1, 2), 1);
    EXPECT_THROW(Transitions::registerEasing("", [](double, double, double b, double) { return b; }), std::invalid_argument);
}

// Gives each test its own runtime, an error listener and one box. `rt` must stay the first member,
// since the listener is registered on it during construction and it has to outlive what follows.
class TransitionsTest : public ::testing::Test {
protected:
    // With the manual clock no time passes until a test calls advance() or advanceFrames().
    Runtime rt{RuntimeOptions{.manualClock = true}};
    // A callback that fails here would otherwise only be reported, and the test could pass.
    EventDispatcher::ListenerId noErrors = rt.events().addEventListener(event::UNHANDLED_ERROR, [](const Event& e) {
        ADD_FAILURE() << "unhandled error: " << e.data.dump();
        return true;
    });
    std::shared_ptr<Box> box = std::make_shared<Box>();

    // Describes a move of `x` to an end value; `time` is in milliseconds. Tests change the
    // returned copy before they start it, to add a tag, a delay or callbacks.
    TransitionParams move(double x, double time = 400) {
        TransitionParams p;
        p.properties = {{"x", x}};
        p.time = time;
        return p;
    }
};

TEST_F(TransitionsTest, ReachesTheExactEndValueWithAnyCurve) {
    for (const std::string& name : builtInEasings()) {
        auto target = std::make_shared<Box>();
        // Neither 0.1 nor 1/3 has an exact binary form, so adding the change to the start could
        // miss the end by a rounding error. The checks below use EXPECT_EQ to demand the given end
        // value itself.
        target->values["x"] = 0.1;
        TransitionParams p = move(1.0 / 3, 510);
        p.properties.push_back({"alpha", 0.3});
        p.transition = name;
        Calls calls;
        calls.wire(p);
        rt.transitions().to(target, p);
        rt.advanceFrames(16);  // 533 ms, past the end
        EXPECT_EQ(target->x(), 1.0 / 3) << name;
        EXPECT_EQ(target->values["alpha"], 0.3) << name;
        EXPECT_EQ(calls.complete, 1) << name;
    }
    EXPECT_EQ(rt.transitions().activeCount(), 0u);
}

// Three frames make 100 of 400 ms, so x is 25. The next advance of 10 ms is shorter than a frame,
// yet x follows to 110 / 400 = 27.5, which shows that a step also happens where advance() stops.
TEST_F(TransitionsTest, StepsAtFrameTimesAndAtTheEndOfAdvance) {
    rt.transitions().to(box, move(100));
    rt.advanceFrames(3);  // 100 ms
    EXPECT_DOUBLE_EQ(box->x(), 25);
    rt.advance(10);
    EXPECT_DOUBLE_EQ(box->x(), 27.5);
    rt.advance(290);
    EXPECT_EQ(box->x(), 100);
}

// With `delta` the given 10 is added to the start, so x ends at 5 + 10 = 15. A from() move runs
// the other way: y jumps to the given 0 and returns to the 50 it had, passing 25 at half time.
// Both run on one box at once, as they move different properties.
TEST_F(TransitionsTest, DeltaAndFromAndUnknownProperties) {
    box->values["x"] = 5;
    box->values["y"] = 50;
    TransitionParams d = move(10);
    d.delta = true;
    d.properties.push_back({"noSuchProperty", 3});
    rt.transitions().to(box, d);

    TransitionParams f;
    f.properties = {{"y", 0}};
    f.time = 200;
    rt.transitions().from(box, f);
    EXPECT_EQ(box->values["y"], 0);  // jumps to the start at once

    rt.advance(100);
    EXPECT_DOUBLE_EQ(box->values["y"], 25);
    rt.advance(400);
    EXPECT_EQ(box->x(), 15);
    EXPECT_EQ(box->values["y"], 50);
    EXPECT_FALSE(box->values.contains("noSuchProperty"));
}

TEST_F(TransitionsTest, DelayHoldsTheStartAndReadsStartValuesLate) {
    TransitionParams p = move(100, 200);
    p.delay = 300;
    Calls calls;
    calls.wire(p);
    rt.transitions().to(box, p);
    rt.advance(200);
    box->values["x"] = 50;  // moved by someone else before the start
    // This stops at 299 ms, one short of the delay: nothing has started, and the 50 written from
    // outside is still there.
    rt.advance(99);
    EXPECT_EQ(calls.start, 0);
    EXPECT_EQ(box->x(), 50);
    rt.advance(101);  // 400: half way from 50
    EXPECT_EQ(calls.start, 1);
    EXPECT_DOUBLE_EQ(box->x(), 75);
    rt.advance(200);
    EXPECT_EQ(box->x(), 100);
    EXPECT_EQ(calls.complete, 1);
}

// A repeat is counted between two passes, so three passes give two repeats and one completion. At
// 150 ms the second pass is half done and x is back at 50.
TEST_F(TransitionsTest, IterationsRepeatFromTheStartAndForeverNeverCompletes) {
    TransitionParams p = move(100, 100);
    p.iterations = 3;
    Calls calls;
    calls.wire(p);
    rt.transitions().to(box, p);
    rt.advance(150);
    EXPECT_DOUBLE_EQ(box->x(), 50);
    EXPECT_EQ(calls.repeat, 1);
    rt.advance(200);
    EXPECT_EQ(box->x(), 100);
    EXPECT_EQ(calls.repeat, 2);
    EXPECT_EQ(calls.complete, 1);

    // Both 0 and -1 mean endless. After 1050 ms ten passes of 100 ms are over and the eleventh is
    // half done, hence 10 repeats and x at 50.
    for (int forever : {0, -1}) {
        auto target = std::make_shared<Box>();
        TransitionParams q = move(100, 100);
        q.iterations = forever;
        Calls c;
        c.wire(q);
        TransitionHandle h = rt.transitions().to(target, q);
        rt.advance(1050);
        EXPECT_EQ(c.complete, 0);
        EXPECT_EQ(c.repeat, 10);
        EXPECT_DOUBLE_EQ(target->x(), 50);
        EXPECT_TRUE(rt.transitions().isRunning(h));
        // Besides checking the callback, this ends the endless transition while `c` still exists,
        // since its callbacks point to that counter.
        rt.transitions().cancel(h);
        EXPECT_EQ(c.cancel, 1);
    }
}

// Runs the same check for each way to cancel. The move is stopped at 100 of 400 ms, so x must stay
// at 25 however far the clock goes on, with one cancel call and no completion.
TEST_F(TransitionsTest, CancelledTransitionsNeverComplete) {
    struct Way { const char* name; std::function<void(Runtime&, TransitionHandle, const Box*)> cancel; };
    const Way ways[] = {
        {"handle", [](Runtime& r, TransitionHandle h, const Box*) { r.transitions().cancel(h); }},
        {"tag", [](Runtime& r, TransitionHandle, const Box*) { r.transitions().cancelTag("moves"); }},
        {"target", [](Runtime& r, TransitionHandle, const Box* b) { r.transitions().cancelTarget(b); }},
        {"all", [](Runtime& r, TransitionHandle, const Box*) { r.transitions().cancelAll(); }},
    };
    for (const Way& way : ways) {
        auto target = std::make_shared<Box>();
        TransitionParams p = move(100);
        p.tag = "moves";
        Calls calls;
        calls.wire(p);
        TransitionHandle h = rt.transitions().to(target, p);
        rt.advance(100);
        way.cancel(rt, h, target.get());
        rt.advance(1000);
        EXPECT_EQ(calls.complete, 0) << way.name;
        EXPECT_EQ(calls.cancel, 1) << way.name;
        EXPECT_DOUBLE_EQ(target->x(), 25) << way.name;  // stays where it was
        EXPECT_FALSE(rt.transitions().isRunning(h)) << way.name;
    }
}

// Two equal moves differ in tag and target. Cancelling tag "b" before the clock moves leaves that
// box at 0, and cancelling a box without transitions must not disturb the one tagged "a".
TEST_F(TransitionsTest, OtherTagsAndTargetsAreLeftAlone) {
    auto other = std::make_shared<Box>();
    TransitionParams p = move(100);
    p.tag = "a";
    rt.transitions().to(box, p);
    TransitionParams q = move(100);
    q.tag = "b";
    rt.transitions().to(other, q);
    rt.transitions().cancelTag("b");
    rt.transitions().cancelTag("");
    const auto bystander = std::make_shared<Box>();
    rt.transitions().cancelTarget(bystander.get());
    rt.advance(400);
    EXPECT_EQ(box->x(), 100);
    EXPECT_EQ(other->x(), 0);
}

// A target can end by losing its last owner or by reporting that it is no longer alive. Either way
// the transition stops without onComplete or onCancel, unlike an explicit cancel. The released
// case also shows that a running transition does not keep its target alive.
TEST_F(TransitionsTest, TargetGoneEndsSilently) {
    struct Way { const char* name; std::function<void(std::shared_ptr<Box>&)> end; };
    const Way ways[] = {
        {"released", [](std::shared_ptr<Box>& b) { b.reset(); }},
        {"removed", [](std::shared_ptr<Box>& b) { b->alive = false; }},
    };
    for (const Way& way : ways) {
        auto target = std::make_shared<Box>();
        TransitionParams p = move(100);
        p.delay = 50;
        Calls calls;
        calls.wire(p);
        TransitionHandle h = rt.transitions().to(target, p);
        // The delay takes 50 of these 100 ms, so the move has started and x stands at 50 / 400 of
        // the way, 12.5.
        rt.advance(100);
        const double before = target->x();
        way.end(target);
        rt.advance(1000);
        EXPECT_EQ(calls.start, 1) << way.name;
        EXPECT_EQ(calls.complete, 0) << way.name;
        EXPECT_EQ(calls.cancel, 0) << way.name;
        EXPECT_FALSE(rt.transitions().isRunning(h)) << way.name;
        // In the released case the pointer is null by now, so the position can be read just for
        // the removed one.
        if (target) {
            EXPECT_EQ(target->x(), before) << way.name;
        }
    }
    EXPECT_EQ(rt.transitions().activeCount(), 0u);
    box->alive = false;
    // A target that is already dead gets no transition, and the returned handle tests as false.
    EXPECT_FALSE(rt.transitions().to(box, move(1)));
}

// Paused time does not count: 100 ms bring x to 25, the next 1000 pass without effect, and 200
// more after the resume make 300 of 400, so 75. A paused transition still reports itself as
// running.
TEST_F(TransitionsTest, PauseAndResumeByHandleTagAndTarget) {
    struct Way {
        const char* name;
        std::function<void(Runtime&, TransitionHandle, const Box*)> pause, resume;
    };
    const Way ways[] = {
        {"handle", [](Runtime& r, TransitionHandle h, const Box*) { r.transitions().pause(h); },
         [](Runtime& r, TransitionHandle h, const Box*) { r.transitions().resume(h); }},
        {"tag", [](Runtime& r, TransitionHandle, const Box*) { r.transitions().pauseTag("t"); },
         [](Runtime& r, TransitionHandle, const Box*) { r.transitions().resumeTag("t"); }},
        {"target", [](Runtime& r, TransitionHandle, const Box* b) { r.transitions().pauseTarget(b); },
         [](Runtime& r, TransitionHandle, const Box* b) { r.transitions().resumeTarget(b); }},
    };
    for (const Way& way : ways) {
        auto target = std::make_shared<Box>();
        TransitionParams p = move(100);
        p.tag = "t";
        Calls calls;
        calls.wire(p);
        TransitionHandle h = rt.transitions().to(target, p);
        rt.advance(100);
        way.pause(rt, h, target.get());
        rt.advance(1000);
        EXPECT_DOUBLE_EQ(target->x(), 25) << way.name;
        EXPECT_TRUE(rt.transitions().isRunning(h)) << way.name;
        way.resume(rt, h, target.get());
        rt.advance(200);
        EXPECT_DOUBLE_EQ(target->x(), 75) << way.name;
        rt.advance(100);
        EXPECT_EQ(target->x(), 100) << way.name;
        EXPECT_EQ(calls.complete, 1) << way.name;
    }
}

TEST_F(TransitionsTest, CallbacksMayStartAndCancelTransitionsWhileOthersStep) {
    // Owns the new boxes. Without it they would be released at once and their transitions would
    // end silently.
    std::vector<std::shared_ptr<Box>> spawned;
    // Declared ahead of the callback, which captures it by reference. The handle is filled in
    // further down, before the clock moves, so the callback sees the real one.
    TransitionHandle victim;
    TransitionParams p = move(100, 100);
    p.onComplete = [&] {
        for (int i = 0; i < 300; ++i) {  // grows the store under the running step
            spawned.push_back(std::make_shared<Box>());
            rt.transitions().to(spawned.back(), move(10, 100));
        }
        // Cancels a transition that belongs to the step in progress, just after the store has
        // grown. The victim must get its one cancel call and must not complete.
        rt.transitions().cancel(victim);
    };
    rt.transitions().to(box, p);
    Calls victimCalls;
    TransitionParams v = move(100, 1000);
    victimCalls.wire(v);
    auto victimBox = std::make_shared<Box>();
    victim = rt.transitions().to(victimBox, v);
    rt.advance(100);
    EXPECT_EQ(box->x(), 100);
    EXPECT_EQ(victimCalls.cancel, 1);
    EXPECT_EQ(victimCalls.complete, 0);
    rt.advance(100);
    // The new moves began at 100 ms and last 100, so all 300 have ended here. ASSERT stops at the
    // first wrong box and avoids up to 300 reports.
    for (const auto& s : spawned) ASSERT_EQ(s->x(), 10);
    EXPECT_EQ(rt.transitions().activeCount(), 0u);
}

// The wrong name throws out of to() itself, so the caller learns of it at once and not on a later
// frame.
TEST_F(TransitionsTest, UnknownEasingIsAProgrammingError) {
    TransitionParams p = move(1);
    p.transition = "wobbly";
    EXPECT_THROW(rt.transitions().to(box, p), std::invalid_argument);
}

// The curve holds the middle until the end: 0 + 80 / 2 = 40 at 10 ms, then 80 once the 400 ms are
// over.
TEST_F(TransitionsTest, RegisteredEasingDrivesATransition) {
    Transitions::registerEasing("testHalfThenJump",
                                [](double t, double d, double b, double c) { return t < d ? b + c / 2 : b + c; });
    TransitionParams p = move(80);
    p.transition = "testHalfThenJump";
    rt.transitions().to(box, p);
    rt.advance(10);
    EXPECT_EQ(box->x(), 40);
    rt.advance(400);
    EXPECT_EQ(box->x(), 80);
}

}  // namespace
