// core.widget.Button: focus, the 400 ms press lock, release outside, deactivation.
#include <gtest/gtest.h>

#include <vector>

#include "core/widget/Button.h"
#include "core/widget/WidgetFixture.h"
#include "platform/display/Shapes.h"

namespace {

// A button of 100 x 50 at (100, 100) that records the states it is asked to draw.
class RecordingButton : public core::widget::Button {
public:
    using core::widget::Button::Button;
    // build() is called on the finished object, after makeDisplayObject() has returned it. The
    // rectangle then gives the button its 100 x 50 touch area.
    static std::shared_ptr<RecordingButton> make(std::function<void()> onPress) {
        auto b = platform::makeDisplayObject<RecordingButton>(std::move(onPress));
        b->build();
        b->insert(platform::Rect::create(100, 50));
        b->x = 100;
        b->y = 100;
        return b;
    }
    std::vector<std::string> states;

protected:
    // The base class is not called, so state changes are recorded here without anything being
    // drawn.
    void onStateChange(const std::string& state) override { states.push_back(state); }
};

class ButtonTest : public widgettest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Something below the button that counts the touches reaching it.
        below = platform::Rect::create(400, 400);
        below->addEventListener("touch", [this](const platform::DisplayEvent& e) {
            // Only "began" is counted, so one tap that falls through adds exactly one. Returning
            // true marks the touch as handled, which is why a tap still reports true when the
            // button ignores it.
            if (e.phase == "began") ++belowTouches;
            return true;
        });
        // Inserted before the button and therefore behind it, so it receives only touches that the
        // button lets pass.
        stage()->insert(below);
        button = RecordingButton::make([this] { ++presses; });
        stage()->insert(button);
    }
    std::shared_ptr<platform::Rect> below;
    std::shared_ptr<RecordingButton> button;
    int presses = 0, belowTouches = 0;
};

TEST_F(ButtonTest, PressFiresAtReleaseAndLocksFor400ms) {
    advance(1000);
    EXPECT_TRUE(input().injectTouch("began", 150, 120));
    EXPECT_EQ(presses, 0);
    EXPECT_EQ(button->states, (std::vector<std::string>{"pressed"}));
    input().injectTouch("ended", 150, 120);
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(button->states.back(), "active");

    // 300 ms later: ignored, no "pressed", and the touch reaches what lies below.
    advance(300);
    button->states.clear();
    EXPECT_TRUE(tap(150, 120));
    EXPECT_EQ(presses, 1);
    EXPECT_TRUE(button->states.empty());
    EXPECT_EQ(belowTouches, 1);

    // Once the lock has run out it works again.
    advance(150);
    tap(150, 120);
    EXPECT_EQ(presses, 2);
    EXPECT_EQ(belowTouches, 1);
}

TEST_F(ButtonTest, TriggerPressEventObeysTheSameLock) {
    advance(1000);
    button->triggerPressEvent();
    EXPECT_EQ(presses, 1);
    advance(300);
    tap(150, 120);
    button->triggerPressEvent();
    EXPECT_EQ(presses, 1);
    // 300 + 101 = 401 ms after the first press. The tap and the call ignored at 300 ms must not
    // have restarted the lock, or this press would fail too.
    advance(101);
    button->triggerPressEvent();
    EXPECT_EQ(presses, 2);
}

TEST_F(ButtonTest, ReleaseOutsideOnlyReturnsToActive) {
    advance(1000);
    input().injectTouch("began", 150, 120);
    // Moving off the button records no state of its own; the return to "active" comes with the
    // release.
    input().injectTouch("moved", 300, 300);
    input().injectTouch("ended", 300, 300);
    EXPECT_EQ(presses, 0);
    EXPECT_EQ(button->states, (std::vector<std::string>{"pressed", "active"}));

    // The area test: edges inside, one point beyond outside.
    struct Case {
        double x, y;
        bool fires;
    } cases[] = {{100, 100, true}, {200, 150, true}, {201, 120, false}, {150, 151, false}, {99, 120, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        // The wait outlasts the lock left by a case that fired; without it the next case would be
        // ignored whatever its release point.
        advance(500);
        // Presses add up over the cases, so each one is judged by the difference.
        const int before = presses;
        input().injectTouch("began", 150, 120);
        input().injectTouch("ended", c.x, c.y);
        EXPECT_EQ(presses - before, c.fires ? 1 : 0);
    }
}

TEST_F(ButtonTest, DeactivatedButtonIsDimmedAndLetsTouchesThrough) {
    advance(1000);
    button->deactivate();
    EXPECT_DOUBLE_EQ(button->alpha, 0.7);
    EXPECT_FALSE(button->isActive());
    tap(150, 120);
    // Calling the press directly must not get round the deactivation, just as a tap does not.
    button->triggerPressEvent();
    EXPECT_EQ(presses, 0);
    EXPECT_EQ(belowTouches, 1);
    EXPECT_TRUE(button->states.empty());

    button->activate();
    // Activating has to restore the full alpha, not only the reaction to touches.
    EXPECT_DOUBLE_EQ(button->alpha, 1.0);
    tap(150, 120);
    EXPECT_EQ(presses, 1);
}

TEST_F(ButtonTest, DeactivatedWhileHeldReturnsToActiveAndFiresNothing) {
    advance(1000);
    input().injectTouch("began", 150, 120);
    // The release still has to be handled after deactivation, or the button would stay drawn as
    // "pressed".
    button->deactivate();
    input().injectTouch("ended", 150, 120);
    EXPECT_EQ(presses, 0);
    EXPECT_EQ(button->states.back(), "active");
}

TEST_F(ButtonTest, TapsOnTheButtonAreConsumed) {
    int belowTaps = 0;
    // "tap" is an event of its own beside "touch", so the button has to consume both; otherwise
    // the object behind would react to the same press.
    below->addEventListener("tap", [&](const platform::DisplayEvent&) {
        ++belowTaps;
        return true;
    });
    advance(1000);
    tap(150, 120);
    EXPECT_EQ(belowTaps, 0);
    // This point is on the large rectangle but off the button, which proves that the listener does
    // work.
    tap(350, 350);
    EXPECT_EQ(belowTaps, 1);
}

}  // namespace
