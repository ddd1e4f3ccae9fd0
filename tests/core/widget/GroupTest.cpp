// core.widget.Group: stacking along the axis, padding and cross alignment.
#include <gtest/gtest.h>

#include "core/widget/Group.h"
#include "core/widget/WidgetFixture.h"
#include "platform/display/Shapes.h"

using core::widget::Group;

namespace {

class GroupTest : public widgettest::EngineTest {
protected:
    static std::shared_ptr<platform::Rect> box(double w, double h) { return platform::Rect::create(w, h); }
};

// Each element starts where the previous one ends, plus its own gap: a fills 0 to 30, b starts at
// 30 + 5 = 35 and ends at 75, where c starts. The row ends at 85.
TEST_F(GroupTest, ElementsStackAlongTheAxis) {
    auto row = Group::create("horizontal");
    auto a = row->add(box(30, 10));
    auto b = row->add(box(40, 10), 5);
    auto c = row->add(box(10, 10));
    EXPECT_EQ(a->x, 0);
    EXPECT_EQ(b->x, 35);
    EXPECT_EQ(c->x, 75);
    EXPECT_EQ(row->width(), 85);

    auto column = Group::create("vertical");
    column->add(box(10, 30));
    auto d = column->add(box(10, 20));
    EXPECT_EQ(d->y, 30);
    EXPECT_EQ(d->x, 0);
}

TEST_F(GroupTest, PaddingAndIgnoredElements) {
    auto row = Group::create("horizontal", {.head = 10});
    EXPECT_EQ(row->add(box(30, 10))->x, 10);

    // "column" works as a name for the vertical axis too. The tail adds to the size: 30 + 40 + 20
    // = 90.
    auto column = Group::create("column", {.tail = 20});
    column->add(box(50, 30));
    column->add(box(50, 40));
    EXPECT_EQ(column->height(), 90);

    auto ignoring = Group::create("horizontal", {.tail = 5});
    ignoring->add(box(30, 10));
    // An ignored element is placed at the current end but does not move it, so the next one also
    // starts at 30. The width still covers it: 30 + 100 = 130, more than 50 + 5 with the tail.
    auto overlay = ignoring->add(box(100, 10), 0, std::nullopt, true);
    auto next = ignoring->add(box(20, 10));
    EXPECT_EQ(overlay->x, 30);
    EXPECT_EQ(next->x, 30);
    EXPECT_EQ(ignoring->width(), 130) << "the overlay still reaches past the tail";
}

TEST_F(GroupTest, CrossAlignment) {
    struct Case {
        const char* alignment;
        double expectedY;
    } cases[] = {{"center", 30}, {"bottom", 60}, {"top", 0}, {"anything", 0}};
    // In a row 80 high, an element 20 high is centred at (80 - 20) / 2 = 30 and sits at the bottom
    // at 60. An unknown alignment falls back to 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.alignment);
        auto row = Group::create("horizontal");
        row->add(box(10, 80));
        auto e = row->add(box(10, 20), 0, std::string(c.alignment));
        EXPECT_EQ(e->y, c.expectedY);
    }
    // Absent: the cross position stays as it was.
    auto row = Group::create("horizontal");
    row->add(box(10, 80));
    auto e = box(10, 20);
    e->y = 7;
    row->add(e);
    EXPECT_EQ(e->y, 7);
}

TEST_F(GroupTest, WiderElementShiftsTheEarlierOnes) {
    auto column = Group::create("vertical");
    auto first = column->add(box(100, 10));
    auto second = column->add(box(60, 10), 0, std::string("center"));
    EXPECT_EQ(second->x, 20);
    // The column grows from 100 to 200 wide, so the elements already placed move by half the
    // difference, 50: the first from 0 to 50, the second from 20 to 70. They keep their position
    // relative to each other.
    auto wide = column->add(box(200, 10), 0, std::string("center"));
    EXPECT_EQ(wide->x, 0);
    EXPECT_EQ(first->x, 50);
    EXPECT_EQ(second->x, 70);
}

}  // namespace
