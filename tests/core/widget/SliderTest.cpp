// core.widget.Slider: value, callback and the tap position.
#include <gtest/gtest.h>

#include <vector>

#include "core/widget/Slider.h"
#include "core/widget/WidgetFixture.h"

using core::widget::Slider;

namespace {

class SliderTest : public widgettest::EngineTest {
protected:
    std::shared_ptr<Slider> make() {
        auto s = Slider::create({"slider/background.png", 300, 24}, {"slider/fill.png", 297, 16}, {"slider/handle.png", 40, 40},
                                [this](double f) { calls.push_back(f); });
        s->x = 100;
        s->y = 200;
        stage()->insert(s);
        return s;
    }
    std::vector<double> calls;
};

TEST_F(SliderTest, SetValue) {
    auto s = make();
    s->setValue(0);
    EXPECT_TRUE(calls.empty());
    s->setValue(0.5);
    EXPECT_EQ(s->fillContainer()->width(), 148);
    EXPECT_EQ(s->handle()->x, 148);
    EXPECT_EQ(calls, (std::vector<double>{0.5}));
    EXPECT_DOUBLE_EQ(s->getValue(), 148 / 297.0);
    // The same width again: no callback.
    s->setValue(0.499);
    EXPECT_EQ(calls.size(), 1u);
    // The fill starts at the slider's left edge whatever the width.
    EXPECT_DOUBLE_EQ(s->fillContainer()->localToContent(s->fillContainer()->children()[0]->x, 0).x, 100);
}

TEST_F(SliderTest, TapsSetTheClampedFraction) {
    auto s = make();
    struct Case {
        double x;
        double fraction;
    } cases[] = {{100 + 150, 0.5}, {100 + 75, 0.25}, {100, 0.0}, {100 + 299, 299 / 300.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        calls.clear();
        s->setValue(0.9);  // a value the tap changes
        calls.clear();
        tap(c.x, 200);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_NEAR(calls[0], c.fraction, 1e-9);
    }
}

TEST_F(SliderTest, DraggingTheHandleFollowsTheFingerClamped) {
    auto s = make();
    s->setValue(0.5);  // handle at 148
    calls.clear();
    const double hx = 100 + 148;
    // A tap on the handle itself changes nothing.
    tap(hx, 200);
    EXPECT_TRUE(calls.empty());

    input().injectTouch("began", hx, 200);
    input().injectTouch("moved", hx + 5, 200);  // inside the dead zone
    EXPECT_TRUE(calls.empty());
    input().injectTouch("moved", hx + 16, 200);  // the drag starts on the handle
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_DOUBLE_EQ(calls.back(), (hx + 16 - 250) / 300 + 0.5);
    input().injectTouch("moved", 100 + 225, 200);
    EXPECT_DOUBLE_EQ(calls.back(), 0.75);
    input().injectTouch("moved", 900, 200);  // far right of the background
    EXPECT_DOUBLE_EQ(calls.back(), 1.0);
    EXPECT_EQ(s->fillContainer()->width(), 297);
    input().injectTouch("moved", 10, 200);  // far left
    EXPECT_DOUBLE_EQ(calls.back(), 0.0);
    input().injectTouch("ended", 10, 200);
    EXPECT_EQ(s->getValue(), 0);
}

}  // namespace
