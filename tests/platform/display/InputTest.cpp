// Touches, taps, focus and keys on a stage without a renderer.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/display/Display.h"
#include "platform/display/Group.h"
#include "platform/display/Shapes.h"
#include "platform/runtime/Runtime.h"

#include <SDL.h>

using namespace platform;

namespace {

// A scene of named objects whose touch listeners log their names and return what the test sets.
struct Scene {
    // Declared before the Display, so the runtime is constructed first and destroyed last. With a
    // manual clock, time moves only when a test calls advance().
    Runtime rt{{.manualClock = true}};
    Display d;
    std::vector<std::string> log;
    // A name with no entry here makes its listener return false, which lets the touch travel on to
    // the next object.
    std::map<std::string, bool> consume;
    std::map<std::string, DisplayObjectPtr> objects;

    void listen(const std::string& name, const DisplayObjectPtr& o, const char* event = "touch") {
        objects[name] = o;
        // The listener keeps a pointer to this Scene, so a Scene must stay where it was built for
        // as long as its objects can still send events. The name is captured by value because the
        // caller's string may be a temporary.
        o->addEventListener(event, [this, name](const DisplayEvent& e) {
            // An event with a phase logs as "small:began"; one without a phase logs its own name
            // in that place.
            log.push_back(name + ":" + (e.phase.empty() ? e.name : e.phase));
            return consume.count(name) ? consume[name] : false;
        });
    }
};

// stage
//  background  full-screen rect
//  scaled      group at (100,100) scale 2, holding `small` 50x50 (100..200 on the stage)
//  clip        container 100x100 at (400,100), holding `big` 300x300 centred on it (clipped to 400..500)
//  hidden      invisible rect at (600,600) 50x50, holding nothing
//  ghost       invisible but hit-testable rect at (700,600) 50x50
//  clear       alpha 0 group holding `inClear` at (800,600) 50x50
//  overlap     rect at (150,150) 100x100 above `scaled`
void build(Scene& s) {
    // Creation order matters: later objects lie above earlier ones, so the background comes first
    // and `overlap` last. Moving a line changes the order of names the tests expect.
    auto background = Rect::create(1024, 768);
    s.listen("background", background);
    auto scaled = Group::create();
    scaled->x = scaled->y = 100;
    // The scale works from the group's origin, so the 50-point child ends at 100 + 50 * 2 = 200.
    scaled->xScale = scaled->yScale = 2;
    auto small = Rect::create(50, 50);
    scaled->insert(small);
    s.listen("scaled", scaled);
    s.listen("small", small);
    auto clip = Container::create(100, 100);
    clip->x = 400;
    clip->y = 100;
    auto big = Rect::create(300, 300);
    // Unclipped, `big` would reach from 300 to 600 across the stage. A touch at x = 550 therefore
    // lies within its own box but outside the container's, which is what the clipping case probes.
    big->anchorX = big->anchorY = 0.5;
    clip->insert(big);
    s.listen("clip", clip);
    s.listen("big", big);
    auto hidden = Rect::create(50, 50);
    hidden->x = hidden->y = 600;
    hidden->isVisible = false;
    s.listen("hidden", hidden);
    auto ghost = Rect::create(50, 50);
    ghost->x = 700;
    ghost->y = 600;
    ghost->isVisible = false;
    ghost->isHitTestable = true;
    s.listen("ghost", ghost);
    auto clear = Group::create();
    clear->alpha = 0;
    auto inClear = Rect::create(50, 50);
    inClear->x = 800;
    inClear->y = 600;
    clear->insert(inClear);
    s.listen("inClear", inClear);
    auto overlap = Rect::create(100, 100);
    overlap->x = overlap->y = 150;
    s.listen("overlap", overlap);
    // The stage is the root of the tree, so it hears a touch last, whatever its place in this
    // list.
    s.listen("stage", s.d.stage());
}

TEST(HitTest, TouchesGoTopDownThroughGroupsAndContainersUntilOneIsHandled) {
    struct Case {
        const char* name;
        double x, y;
        std::vector<std::string> consumers;
        std::vector<std::string> expected;
        bool handled;
    };
    // The points follow from the layout in build(): (120, 120) is in `small` but short of
    // `overlap`, which starts at 150, while (170, 170) is in both. The expected names run from the
    // topmost object down, and a parent follows its child.
    const Case cases[] = {
        {"scaled child, then its group, then what lies below", 120, 120, {},
         {"small:began", "scaled:began", "background:began", "stage:began"}, false},
        {"the top object covers the one below", 170, 170, {},
         {"overlap:began", "small:began", "scaled:began", "background:began", "stage:began"}, false},
        {"a true result stops the propagation", 170, 170, {"small"}, {"overlap:began", "small:began"}, true},
        {"the first true result wins", 170, 170, {"overlap", "small"}, {"overlap:began"}, true},
        {"inside a container", 450, 150, {}, {"big:began", "clip:began", "background:began", "stage:began"}, false},
        {"a child beyond its container's box gets nothing", 550, 150, {}, {"background:began", "stage:began"}, false},
        {"an invisible object gets nothing", 610, 610, {}, {"background:began", "stage:began"}, false},
        {"unless it is hit-testable", 710, 610, {"ghost"}, {"ghost:began"}, true},
        {"nor do children of a fully transparent group", 810, 610, {}, {"background:began", "stage:began"}, false},
        {"the stage takes what nothing else covers", 2000, 2000, {"stage"}, {"stage:began"}, true},
    };
    for (const Case& c : cases) {
        // A new Scene for each case keeps the log and the consumers of one case out of the next.
        Scene s;
        build(s);
        for (const auto& n : c.consumers) s.consume[n] = true;
        // injectTouch reports whether some listener returned true, so it is false when the touch
        // passes through the whole list unconsumed.
        EXPECT_EQ(s.d.input().injectTouch("began", c.x, c.y), c.handled) << c.name;
        EXPECT_EQ(s.log, c.expected) << c.name;
    }
}

TEST(HitTest, EventsCarryTheTouchAndTheirTarget) {
    Scene s;
    auto r = Rect::create(100, 100);
    std::vector<DisplayEvent> got;
    r->addEventListener("touch", [&](const DisplayEvent& e) { got.push_back(e); return true; });
    // The clock is moved before the touches so that the time they carry, 250, differs from a zero
    // default.
    s.rt.advance(250);
    s.d.input().injectTouch("began", 10, 20, 3);
    s.d.input().injectTouch("moved", 30, 40, 3);
    ASSERT_EQ(got.size(), 2u);
    // The second event is checked because only there do the current point (30, 40) and the start
    // point (10, 20) differ.
    EXPECT_EQ(got[1].phase, "moved");
    EXPECT_EQ(got[1].id, 3);
    EXPECT_EQ(got[1].x, 30);
    EXPECT_EQ(got[1].y, 40);
    EXPECT_EQ(got[1].xStart, 10);
    EXPECT_EQ(got[1].yStart, 20);
    EXPECT_EQ(got[1].time, 250);
    EXPECT_EQ(got[1].target, r);
    EXPECT_THROW(s.d.input().injectTouch("pressed", 0, 0, 3), std::invalid_argument);
}

TEST(Focus, LaterPhasesOfAFocusedTouchGoToTheFocusAlone) {
    Scene s;
    build(s);
    auto& in = s.d.input();
    // The second finger below would be ignored with multitouch off.
    in.setMultitouch(true);
    in.injectTouch("began", 120, 120, 1);
    in.setFocus(s.objects["small"], 1);
    s.log.clear();
    in.injectTouch("moved", 450, 150, 1);  // over the container now
    in.injectTouch("began", 450, 150, 2);  // another finger is hit-tested as usual
    // `small` gets the move although (450, 150) is outside its box. It returns false, yet neither
    // its group nor the stage hears the move: a focused touch does not propagate.
    EXPECT_EQ(s.log, (std::vector<std::string>{"small:moved", "big:began", "clip:began", "background:began", "stage:began"}));
    s.log.clear();
    // A null object releases the focus of touch 1. The next move is hit-tested at its current
    // point, so `big` gets it and not `small`, where the touch began.
    in.setFocus(nullptr, 1);
    in.injectTouch("moved", 450, 150, 1);
    EXPECT_EQ(s.log.front(), "big:moved");
    // Focus of a touch ends with it.
    in.setFocus(s.objects["small"], 2);
    in.injectTouch("ended", 450, 150, 2);
    in.injectTouch("began", 450, 150, 2);
    // The focused "ended" went to `small` alone and cleared the focus, so the new "began" with the
    // same id travels down to the stage again.
    EXPECT_EQ(s.log.back(), "stage:began");
    EXPECT_EQ(in.focus(2), nullptr);
}

TEST(Focus, ARemovedFocusObjectReleasesTheFocus) {
    Scene s;
    build(s);
    auto& in = s.d.input();
    in.injectTouch("began", 120, 120, 1);
    in.setFocus(s.objects["overlap"]);
    s.objects["overlap"]->removeSelf();
    s.log.clear();
    // `overlap` starts at 150 and does not cover (120, 120), so it could get this move only
    // through the focus. With it removed, hit testing finds `small`.
    in.injectTouch("moved", 120, 120, 1);
    EXPECT_EQ(s.log.front(), "small:moved");
}

TEST(Multitouch, OffCountsOnlyTheFirstFingerOnCountsAll) {
    for (bool on : {false, true}) {
        Scene s;
        auto r = Rect::create(100, 100);
        s.listen("r", r);
        s.d.input().setMultitouch(on);
        s.d.input().injectTouch("began", 10, 10, 1);
        s.d.input().injectTouch("began", 20, 20, 2);
        s.d.input().injectTouch("ended", 20, 20, 2);
        s.d.input().injectTouch("ended", 10, 10, 1);
        s.d.input().injectTouch("began", 30, 30, 2);  // the first is up: a new first finger
        const std::vector<std::string> expected =
            on ? std::vector<std::string>{"r:began", "r:began", "r:ended", "r:ended", "r:began"}
               : std::vector<std::string>{"r:began", "r:ended", "r:began"};
        // With multitouch off, finger 2 leaves no trace while finger 1 is down, neither its
        // "began" nor its "ended". It counts once finger 1 has lifted.
        EXPECT_EQ(s.log, expected) << "multitouch " << on;
    }
}

TEST(Tap, AReleaseNearTheStartTapsAndQuickTapsCount) {
    Scene s;
    auto r = Rect::create(200, 200);
    std::vector<int> taps;
    r->addEventListener("tap", [&](const DisplayEvent& e) { taps.push_back(e.numTaps); return true; });
    auto& in = s.d.input();
    // The release lands 3 points from the press, so a tap has to tolerate a small movement.
    auto tap = [&](double x, double y) {
        in.injectTouch("began", x, y);
        in.injectTouch("ended", x + 3, y);
    };
    tap(50, 50);
    s.rt.advance(100);
    tap(52, 50);  // quick and near: a double tap
    s.rt.advance(1000);
    tap(50, 50);  // too late: a single tap again
    in.injectTouch("began", 50, 50);
    in.injectTouch("moved", 120, 50);
    in.injectTouch("ended", 50, 50);  // moved away and back: no tap
    in.injectTouch("began", 60, 60);
    in.injectTouch("cancelled", 60, 60);  // cancelled: no tap
    // The counts belong to the first three taps: 1, then 2 for the one 100 ms later and 2 points
    // away, then 1 after a pause of 1000 ms. The dragged and the cancelled touch add no entry.
    EXPECT_EQ(taps, (std::vector<int>{1, 2, 1}));
}

TEST(Keys, KeysAndTheWheelBecomeRuntimeEvents) {
    Scene s;
    std::vector<std::string> keys;
    s.rt.events().addEventListener(event::KEY, [&](const Event& e) {
        keys.push_back(e.data["keyName"].get<std::string>() + "/" + e.data["phase"].get<std::string>());
        return e.data["keyName"] == "back";
    });
    // The result of injectKey is the listener's own, which is true only for "back". The log below
    // shows that the phase is "down" when none is given.
    EXPECT_TRUE(s.d.input().injectKey("back"));
    EXPECT_FALSE(s.d.input().injectKey("a", "up"));
    EXPECT_EQ(keys, (std::vector<std::string>{"back/down", "a/up"}));

    nlohmann::json wheel;
    s.rt.events().addEventListener(event::MOUSE_WHEEL, [&](const Event& e) { wheel = e.data; return false; });
    s.d.input().injectMouseWheel(10, 20, 0, 3);
    EXPECT_EQ(wheel, (nlohmann::json{{"x", 10.0}, {"y", 20.0}, {"scrollX", 0.0}, {"scrollY", 3.0}}));

    struct Case { int code; const char* name; };
    // Escape and the Android back key share the name "back", so one listener can serve both.
    const Case names[] = {{SDLK_ESCAPE, "back"}, {SDLK_AC_BACK, "back"}, {SDLK_a, "a"}, {SDLK_RETURN, "return"},
                          {SDLK_SPACE, "space"}};
    for (const Case& c : names) EXPECT_EQ(Input::keyNameFor(c.code), c.name);
}

TEST(Sdl, MouseAndKeyEventsAreTranslated) {
    Scene s;
    auto r = Rect::create(100, 100);
    s.listen("r", r);
    // SDL_Event is a union whose members share memory. Writing the motion fields can overwrite the
    // button fields, so the button and its position are set again before the release.
    SDL_Event ev{};
    ev.type = SDL_MOUSEBUTTONDOWN;
    ev.button.button = SDL_BUTTON_LEFT;
    ev.button.x = 50;
    ev.button.y = 50;
    EXPECT_TRUE(s.d.input().handleSdlEvent(ev));
    ev.type = SDL_MOUSEMOTION;
    ev.motion.x = 500;
    ev.motion.y = 500;
    // No focus is set, so the move is hit-tested at (500, 500) and misses `r`, and the log holds
    // no "r:moved".
    s.d.input().handleSdlEvent(ev);  // outside r now
    ev.type = SDL_MOUSEBUTTONUP;
    ev.button.button = SDL_BUTTON_LEFT;
    ev.button.x = 60;
    ev.button.y = 60;
    // The release is back inside `r` at (60, 60), so it is heard there even though the move
    // between was not.
    s.d.input().handleSdlEvent(ev);
    EXPECT_EQ(s.log, (std::vector<std::string>{"r:began", "r:ended"}));

    std::string key;
    s.rt.events().addEventListener(event::KEY, [&](const Event& e) { key = e.data["keyName"]; return true; });
    SDL_Event k{};
    k.type = SDL_KEYDOWN;
    k.key.keysym.sym = SDLK_ESCAPE;
    // The true comes from the key listener above, passed back through handleSdlEvent.
    EXPECT_TRUE(s.d.input().handleSdlEvent(k));
    EXPECT_EQ(key, "back");
}

}  // namespace
