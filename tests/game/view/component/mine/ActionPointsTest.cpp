// The mine's action-point counter follows the model: the dimmed picture at 0, the buy buttons made
// once at 5 points or fewer and gone above 5, and the time until the next point.
#include <gtest/gtest.h>

#include "game/model/Mine.h"
#include "game/view/ViewFixture.h"
#include "game/view/component/mine/ActionPoints.h"

namespace {

using game::view::component::mine::ActionPoints;

class ActionPointsTest : public gameviewtest::ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        model = std::make_shared<game::model::Mine>();
        model->actionPoints.set(6);
        counter = ActionPoints::create(model);
        stage()->insert(counter);
    }
    void TearDown() override {
        counter->removeSelf();
        counter.reset();
        model.reset();
        ViewTest::TearDown();
    }
    void points(double v) {
        model->actionPoints.set(v);
        advance(20);
    }
    std::shared_ptr<game::model::Mine> model;
    std::shared_ptr<ActionPoints> counter;
};

TEST_F(ActionPointsTest, ThePointsDimThePictureAtZeroAndTheBuyButtonsExistAtFiveOrFewer) {
    struct Case {
        double points;
        double alpha;
        bool buttons;
    };
    EXPECT_FALSE(counter->buyActionPointsButton);
    for (const Case& c : {Case{0, 0.6, true}, Case{5, 1, true}, Case{6, 1, false}, Case{20, 1, false}, Case{3, 1, true}}) {
        SCOPED_TRACE(c.points);
        points(c.points);
        EXPECT_EQ(counter->image->alpha, c.alpha);
        EXPECT_EQ(counter->points->text, std::to_string(static_cast<int>(c.points)));
        EXPECT_EQ(counter->buyActionPointsButton != nullptr, c.buttons);
        EXPECT_EQ(counter->invisibleBuyButton != nullptr, c.buttons);
    }
    // Falling further keeps the buttons made at the first fall.
    points(6);
    points(5);
    const auto button = counter->buyActionPointsButton;
    points(2);
    EXPECT_EQ(counter->buyActionPointsButton, button);
    // Above 5 nothing is left to take a tap.
    points(6);
    for (const auto& child : counter->children()) EXPECT_EQ(dynamic_cast<game::view::element::button::Invisible*>(child.get()), nullptr);
}

TEST_F(ActionPointsTest, TheTimerShowsMinutesAndSecondsUntilTheNextPointAndGoesAtZero) {
    for (const auto& [seconds, text] : std::vector<std::pair<double, std::string>>{{3725, "62:05"}, {59, "00:59"}, {600, "10:00"}}) {
        model->duration.set(seconds);
        advance(20);
        ASSERT_TRUE(counter->timer);
        EXPECT_EQ(counter->timer->text, text);
    }
    model->duration.set(0);
    advance(20);
    EXPECT_FALSE(counter->timer);
    EXPECT_FALSE(counter->timerBg);
}

}  // namespace
