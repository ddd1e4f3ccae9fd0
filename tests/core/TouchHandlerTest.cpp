/*
 * Checks how raw touches become named events such as taps, holds and drags, and how the drag
 * handler builds on those events. Tests inject touch phases at content coordinates and advance the
 * manual clock between them, since the hold depends on time. The touch handler calls the listeners
 * registered by name, and their results decide whether the injected touch counts as handled. The
 * drag handler registers its own listeners there and passes the drag on to the Card, which logs
 * each call. Each fixture destroys its handlers before the display.
 */
#include <string>
#include <vector>

#include "DisplayFixture.h"
#include "core/DragHandler.h"
#include "core/TouchHandler.h"
#include "platform/display/Shapes.h"

namespace {

using Names = std::vector<std::string>;

class TouchHandlerTest : public coretest::DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        rect = platform::Rect::create(200, 200);
        rect->x = 100;
        rect->y = 100;
        handler = std::make_unique<core::TouchHandler>(rect);
    }
    void TearDown() override {
        handler.reset();
        rect.reset();
        DisplayTest::TearDown();
    }
    // The result is what each listener returns, so passing false makes listeners that record an
    // event without handling it.
    void listen(const Names& names, bool result = true) {
        for (const auto& n : names)
            handler->addTouchListener(n, [this, result](const core::TouchEvent& e) {
                delivered.push_back(e.name);
                return result;
            });
    }
    std::shared_ptr<platform::Rect> rect;
    std::unique_ptr<core::TouchHandler> handler;
    Names delivered;
};

const Names TOUCH = {"onBegin", "onEnd", "onTap", "onHold", "onCancelled"};
// These are registered separately because recognition depends on them: without drag listeners a
// long movement does not become a drag.
const Names DRAG = {"onDragStart", "onDragging", "onDragEnd"};

TEST_F(TouchHandlerTest, RecognisesTapsHoldsAndDrags) {
    struct Step {
        double waitMs;
        std::string phase;
        double x, y;
    };
    struct Case {
        const char* name;
        bool dragListeners;
        std::vector<Step> steps;
        Names expected;
    };
    // A drag needs 15 points on one axis in either direction, before the hold falls due. 150 to
    // 165 is enough, as is 150 to 135, but 14 on both axes is not, as the axes are compared
    // separately. Once dragging, each move and the release deliver "onEnd" ahead of the drag
    // event, and the release gives no tap. A release at 249 ms comes before the hold, while a move
    // at 260 ms comes too late to start a drag.
    const Case cases[] = {
        {"tap under 250 ms", false, {{0, "began", 150, 150}, {249, "ended", 150, 150}}, {"onBegin", "onEnd", "onTap"}},
        {"hold then release", false, {{0, "began", 150, 150}, {300, "ended", 150, 150}},
         {"onBegin", "onHold", "onEnd", "onTap"}},
        {"14 points in x and y is no drag", true,
         {{0, "began", 150, 150}, {50, "moved", 164, 164}, {50, "ended", 164, 164}}, {"onBegin", "onEnd", "onTap"}},
        {"15 points in x starts a drag", true,
         {{0, "began", 150, 150}, {50, "moved", 165, 150}, {20, "moved", 180, 151}, {20, "ended", 180, 151}},
         {"onBegin", "onEnd", "onDragStart", "onEnd", "onDragging", "onEnd", "onDragEnd"}},
        {"15 points in y starts a drag", true,
         {{0, "began", 150, 150}, {50, "moved", 150, 135}, {50, "ended", 150, 135}},
         {"onBegin", "onEnd", "onDragStart", "onEnd", "onDragEnd"}},
        {"no drag after the hold", true,
         {{0, "began", 150, 150}, {260, "moved", 190, 190}, {10, "ended", 190, 190}},
         {"onBegin", "onHold", "onEnd", "onTap"}},
        {"no drag listener: the hold still falls due", false,
         {{0, "began", 150, 150}, {50, "moved", 190, 190}, {250, "ended", 190, 190}},
         {"onBegin", "onHold", "onEnd", "onTap"}},
        {"cancelled", false, {{0, "began", 150, 150}, {50, "cancelled", 150, 150}},
         {"onBegin", "onEnd", "onCancelled"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        delivered.clear();
        // The new handler is built on the same rectangle before the assignment destroys the old
        // one. Dropping the old handler must therefore leave the new one listening.
        handler = std::make_unique<core::TouchHandler>(rect);
        listen(TOUCH);
        if (c.dragListeners) listen(DRAG);
        for (const auto& s : c.steps) {
            advance(s.waitMs);
            input().injectTouch(s.phase, s.x, s.y);
        }
        // The extra time would let a hold still pending after the release show up as an unexpected
        // name.
        advance(500);
        EXPECT_EQ(delivered, c.expected);
    }
}

TEST_F(TouchHandlerTest, DefaultListenerGetsEveryEventUnderItsOwnName) {
    std::vector<core::TouchEvent> events;
    handler->addTouchListener("default", [&](const core::TouchEvent& e) {
        events.push_back(e);
        return true;
    });
    EXPECT_TRUE(input().injectTouch("began", 150, 150));
    advance(300);
    EXPECT_TRUE(input().injectTouch("ended", 160, 150));
    // The checks below index into the vector, so the test has to stop here if the number of events
    // is wrong.
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].name, "onBegin");
    EXPECT_EQ(events[1].name, "onHold");
    EXPECT_EQ(events[1].phase, "began");  // the hold carries the touch's began event
    EXPECT_EQ(events[1].target, rect);
    EXPECT_EQ(events[2].name, "onEnd");
    EXPECT_EQ(events[3].name, "onTap");
    EXPECT_DOUBLE_EQ(events[3].x, 160);
    // The tap reports the release position in x and keeps the position of the began phase in
    // xStart.
    EXPECT_DOUBLE_EQ(events[3].xStart, 150);
    EXPECT_EQ(events[3].target, rect);
}

TEST_F(TouchHandlerTest, ListenersReplaceAndResultDecidesHandling) {
    int first = 0, second = 0;
    // The comma expression counts the call and then returns true. A name holds a single listener,
    // so the next registration replaces this one and it stays at 0.
    handler->addTouchListener("onTap", [&](const core::TouchEvent&) { return ++first, true; });
    handler->addTouchListener("onTap", [&](const core::TouchEvent&) { return ++second, false; });
    EXPECT_FALSE(input().injectTouch("began", 150, 150));  // no "onBegin" listener: not handled
    // The tap listener runs but returns false, so the touch is reported as not handled.
    EXPECT_FALSE(input().injectTouch("ended", 150, 150));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    // Removal goes by name: the function passed here is a different one, yet the registered
    // listener is gone afterwards.
    handler->removeTouchListener("onTap", [](const core::TouchEvent&) { return true; });
    input().injectTouch("began", 150, 150);
    input().injectTouch("ended", 150, 150);
    EXPECT_EQ(second, 1);
}

TEST_F(TouchHandlerTest, DeactivatedOrRemovedObjectDeliversNothing) {
    listen(TOUCH, false);
    input().injectTouch("began", 150, 150);
    handler->deactivate();
    advance(300);  // the hold falls due while deactivated
    // The touch still counts as handled although the deactivated handler delivers nothing.
    EXPECT_TRUE(input().injectTouch("ended", 150, 150));
    EXPECT_EQ(delivered, (Names{"onBegin"}));
    handler->activate();
    delivered.clear();
    input().injectTouch("began", 150, 150);
    // Removing the object deactivates its handler and stops the pending hold. The fixture still
    // owns the rectangle, so it stays valid for the checks.
    rect->removeSelf();
    EXPECT_FALSE(handler->isActivated());
    advance(300);
    EXPECT_EQ(delivered, (Names{"onBegin"}));
}

TEST_F(TouchHandlerTest, TouchEndingWithoutBeginningHereGivesNoTap) {
    listen(TOUCH);
    // A touch that began elsewhere and ends on the object.
    EXPECT_FALSE(input().injectTouch("began", 600, 600));
    // The release lands on the object, so "onEnd" is delivered, but a tap also needs a beginning
    // on the same object.
    EXPECT_TRUE(input().injectTouch("ended", 150, 150));
    EXPECT_EQ(delivered, (Names{"onEnd"}));
}

TEST_F(TouchHandlerTest, ListenerMayHandTheDragToAnotherObject) {
    // A scroll area behind the object takes the touch over when a drag starts on the object.
    auto area = platform::Rect::create(1024, 768);
    Names areaPhases;
    area->addEventListener("touch", [&](const platform::DisplayEvent& e) {
        areaPhases.push_back(e.phase);
        return true;
    });
    // The area was created later and covers the whole content, so without this call it would
    // receive the touch first.
    rect->toFront();
    listen(TOUCH);
    listen({"onDragging", "onDragEnd"});
    handler->addTouchListener("onDragStart", [&](const core::TouchEvent& e) {
        delivered.push_back(e.name);
        // From here on the area receives the phases of this touch. The move to 170 starts the
        // drag, then the move to 190 and the release go to the area, so the object sees no further
        // drag events.
        input().setFocus(area, e.id);
        return true;
    });
    input().injectTouch("began", 150, 150);
    EXPECT_TRUE(input().injectTouch("moved", 170, 150));
    EXPECT_EQ(input().focus(0), area);
    input().injectTouch("moved", 190, 150);
    input().injectTouch("ended", 190, 150);
    EXPECT_EQ(delivered, (Names{"onBegin", "onEnd", "onDragStart"}));
    EXPECT_EQ(areaPhases, (Names{"moved", "ended"}));
    // The area's listener refers to local variables, so the area leaves the display before they go
    // out of scope.
    area->removeSelf();
}

// A draggable rectangle that logs the protocol calls.
struct Card : platform::Rect, core::Draggable {
    Card() : platform::Rect(100, 50) {}
    bool allow = true;
    std::vector<std::string> calls;
    core::Dragged last;
    bool canDrag(const core::TouchEvent&) override {
        calls.push_back("canDrag");
        return allow;
    }
    void onDragStart(const core::TouchEvent&, core::Dragged& d) override {
        calls.push_back("start");
        // The drag data is copied so that tests can inspect it after the drag has ended.
        last = d;
    }
    void onDragging(const core::TouchEvent& e, core::Dragged&) override {
        calls.push_back("dragging");
        // The card jumps to the finger position, without keeping the offset at which it was
        // grabbed.
        x = e.x;
        y = e.y;
    }
    void onDragEnd(const core::TouchEvent&, core::Dragged&) override { calls.push_back("end"); }
    void onCancelDrag(const core::TouchEvent&, core::Dragged&) override { calls.push_back("cancel"); }
};

class DragHandlerTest : public coretest::DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        parent = platform::Group::create();
        card = platform::makeDisplayObject<Card>();
        parent->insert(card);
        card->x = 100;
        card->y = 100;
        card->rotation = 0;
        // A scale other than 1 lets the tests tell scaled from unscaled sizes: the 100 point width
        // should be reported as 200.
        card->xScale = 2;
        touch = std::make_unique<core::TouchHandler>(card);
        drag = std::make_unique<core::DragHandler>(*touch);
        touch->addTouchListener("onTap", [this](const core::TouchEvent&) { return taps++, true; });
    }
    void TearDown() override {
        // The drag handler works on the touch handler it was given, so it is destroyed first.
        drag.reset();
        touch.reset();
        card->last = {};  // it holds the card itself
        card.reset();
        parent.reset();
        DisplayTest::TearDown();
    }
    std::shared_ptr<platform::Group> parent;
    std::shared_ptr<Card> card;
    std::unique_ptr<core::TouchHandler> touch;
    std::unique_ptr<core::DragHandler> drag;
    int taps = 0;
};

TEST_F(DragHandlerTest, DragFollowsTheFingerWhereverItGoes) {
    input().injectTouch("began", 120, 120);
    EXPECT_TRUE(input().injectTouch("moved", 140, 120));
    EXPECT_TRUE(input().injectTouch("moved", 700, 500));  // far outside the card: the focus holds
    EXPECT_TRUE(input().injectTouch("ended", 700, 500));
    // The move to 140 is 20 points from the start, enough to begin the drag. That move yields
    // "canDrag" and "start" but no "dragging", which first comes with the next move.
    EXPECT_EQ(card->calls, (std::vector<std::string>{"canDrag", "start", "dragging", "end"}));
    EXPECT_EQ(card->last.element, card);
    EXPECT_EQ(card->last.parent, parent);
    // The start position is the card's own x of 100, not the finger's 120.
    EXPECT_DOUBLE_EQ(card->last.xStart, 100);
    EXPECT_DOUBLE_EQ(card->last.xStartScale, 2);
    EXPECT_DOUBLE_EQ(card->last.width, 200);
    EXPECT_DOUBLE_EQ(card->last.height, 50);
    EXPECT_DOUBLE_EQ(card->x, 700);
    EXPECT_EQ(taps, 0);
}

TEST_F(DragHandlerTest, LeavingTheContentAreaCancelsTheDrag) {
    struct Case {
        const char* name;
        double x, y;
    };
    // The limits themselves count as outside: 0 on either axis, 1024 in x and 768 in y each cancel
    // the drag.
    for (const Case& c : {Case{"x 0", 0, 300}, Case{"y 0", 300, 0}, Case{"content width", 1024, 300},
                          Case{"content height", 300, 768}}) {
        SCOPED_TRACE(c.name);
        card->calls.clear();
        card->x = 100;
        card->y = 100;
        input().injectTouch("began", 120, 120);
        input().injectTouch("moved", 140, 120);
        EXPECT_TRUE(input().injectTouch("moved", c.x, c.y));
        // The cancellation takes effect within the move, so the release that follows adds no
        // "end". The next pass also shows that a cancelled drag does not block a new one.
        EXPECT_FALSE(drag->isDragging());
        EXPECT_FALSE(input().injectTouch("ended", c.x, c.y));  // its onDragEnd reports not handled
        EXPECT_EQ(card->calls, (std::vector<std::string>{"canDrag", "start", "cancel"}));
    }
}

TEST_F(DragHandlerTest, RefusedDragCallsNothingMoreAndGivesNoTap) {
    card->allow = false;
    input().injectTouch("began", 120, 120);
    EXPECT_FALSE(input().injectTouch("moved", 140, 120));
    // The refusal holds for the rest of this touch: further moves do not ask the card again, and
    // the release is not turned into a tap.
    input().injectTouch("moved", 160, 120);
    input().injectTouch("ended", 160, 120);
    EXPECT_EQ(card->calls, (std::vector<std::string>{"canDrag"}));
    EXPECT_EQ(taps, 0);
}

TEST_F(DragHandlerTest, RemovalOfTheObjectDropsTheDragListeners) {
    // Removing the card takes away the three drag listeners, while the tap listener registered by
    // the fixture stays.
    card->removeSelf();
    EXPECT_FALSE(touch->hasTouchListener("onDragStart"));
    EXPECT_FALSE(touch->hasTouchListener("onDragging"));
    EXPECT_FALSE(touch->hasTouchListener("onDragEnd"));
    EXPECT_TRUE(touch->hasTouchListener("onTap"));
}

}  // namespace
