/*
 * Checks that an alert reports the pressed button, closes, and blocks the rest of the stage while
 * it is open. Tests show alerts with a callback that stores button indices, then press a button by
 * number or by a simulated tap at its place on screen. Each test ends with the alerts closed by
 * such a press.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/display/Display.h"
#include "platform/display/Shapes.h"
#include "platform/runtime/Runtime.h"
#include "platform/system/Alerts.h"

using namespace platform;

namespace {

class AlertsFixture : public ::testing::Test {
protected:
    Runtime runtime{RuntimeOptions{true, 30}};
    Display display{DisplayOptions{nullptr, 1024, 768, ""}};
    Alerts alerts{display, runtime};
    std::vector<int> pressed;
    // The callback writes to the fixture's `pressed`, so the order of entries is the order of
    // answers.
    Alerts::Callback record() {
        return [this](const AlertEvent& e) { pressed.push_back(e.index); };
    }
    // The centre of the alert's button `index` in stage coordinates.
    Point buttonCentre(Alerts::AlertId id, int index) {
        std::shared_ptr<DisplayObject> found;
        std::vector<std::shared_ptr<DisplayObject>> todo{alerts.view(id)};
        while (!todo.empty()) {
            auto o = todo.back();
            todo.pop_back();
            if (o->name == "alertButton" + std::to_string(index)) found = o;
            if (auto g = std::dynamic_pointer_cast<Group>(o))
                for (auto& c : g->children()) todo.push_back(c);
        }
        EXPECT_NE(found, nullptr);
        auto b = found ? found->contentBounds() : Bounds{};
        return {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
    }
    void tap(Point p) {
        display.input().injectTouch("began", p.x, p.y);
        display.input().injectTouch("ended", p.x, p.y);
    }
};

TEST_F(AlertsFixture, ButtonCallsBackWithItsIndexAndCloses) {
    auto id = alerts.show("Update", "A new version is needed.", {"Later", "Exit"}, record());
    EXPECT_EQ(alerts.top(), id);
    EXPECT_EQ(alerts.buttons(id), (std::vector<std::string>{"Later", "Exit"}));
    // Buttons count from 1, so with two labels both 3 and 0 are refused, and the alert stays open
    // without a callback.
    EXPECT_FALSE(alerts.press(id, 3));
    EXPECT_FALSE(alerts.press(id, 0));
    EXPECT_TRUE(pressed.empty());

    EXPECT_TRUE(alerts.press(id, 2));
    EXPECT_EQ(pressed, std::vector<int>{2});
    EXPECT_EQ(alerts.openCount(), 0u);
    EXPECT_FALSE(alerts.press(id, 2));
    EXPECT_EQ(pressed.size(), 1u);
}

TEST_F(AlertsFixture, IsModalAndAnswersATapOnItsButton) {
    int below = 0;
    auto pad = Rect::create(1024, 768);
    pad->addEventListener("touch", [&](const DisplayEvent&) { ++below; return true; });

    auto id = alerts.show("", "Server maintenance", {"Exit"}, record());
    auto late = Rect::create(1024, 768);  // put on the stage after the alert
    late->addEventListener("touch", [&](const DisplayEvent&) { ++below; return true; });
    // The late pad lies above the alert until a frame has run; the frame brings the alert back to
    // the last place, which is the top.
    runtime.advanceFrames(1);
    EXPECT_EQ(display.stage()->child(display.stage()->numChildren()), alerts.view(id));

    tap({5, 5});  // outside the box: the backdrop takes it
    EXPECT_EQ(below, 0);
    EXPECT_TRUE(pressed.empty());

    tap(buttonCentre(id, 1));
    EXPECT_EQ(pressed, std::vector<int>{1});
    EXPECT_EQ(alerts.openCount(), 0u);
    tap({5, 5});
    // With the alert gone, "began" and "ended" each count once. Both pads lie under the point, but
    // the upper one handles the touch by returning true.
    EXPECT_EQ(below, 2);
}

// Closing the upper alert makes the one below it the top again, with its own buttons still
// working.
TEST_F(AlertsFixture, NewerAlertLiesOnTopAndAnAlertWithoutLabelsGetsOk) {
    auto first = alerts.show("One", "", {"A", "B"}, record());
    auto second = alerts.show("Two", "", {}, record());
    EXPECT_EQ(alerts.buttons(second), std::vector<std::string>{"OK"});
    EXPECT_EQ(alerts.top(), second);
    tap(buttonCentre(second, 1));
    EXPECT_EQ(pressed, std::vector<int>{1});
    EXPECT_EQ(alerts.top(), first);
    tap(buttonCentre(first, 2));
    EXPECT_EQ(pressed, (std::vector<int>{1, 2}));
}

}  // namespace
