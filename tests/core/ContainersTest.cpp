/*
 * Checks the empty, ordering and edge behaviour of the core list, queue, stack and bounds types.
 * Each test builds its own objects, so no state passes between tests. Reads and pops on the
 * containers return optionals, with nullopt standing for an empty container. The bounds tests run
 * tables of points and rectangles against one 10 by 10 square.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/Bounds.h"
#include "core/List.h"
#include "core/Queue.h"
#include "core/Stack.h"

namespace {

TEST(Containers, EmptyReadsAndPopsGiveNothingAndStayEmpty) {
    core::List<int> list;
    core::Queue<int> queue;
    core::Stack<int> stack;
    EXPECT_EQ(list.popLeft(), std::nullopt);
    EXPECT_EQ(list.popRight(), std::nullopt);
    EXPECT_EQ(list.left(), std::nullopt);
    EXPECT_EQ(list.getCount(), 0);
    EXPECT_EQ(queue.popFront(), std::nullopt);
    EXPECT_EQ(queue.popBack(), std::nullopt);
    EXPECT_EQ(queue.front(), std::nullopt);
    EXPECT_EQ(queue.back(), std::nullopt);
    EXPECT_EQ(stack.pop(), std::nullopt);
    EXPECT_TRUE(stack.isEmpty());
    // Pushing after the failed pops shows that they left no damage: a count that had dropped below
    // zero would not read 1 here.
    list.pushRight(1);
    queue.pushBack(1);
    stack.push(1);
    EXPECT_EQ(list.getCount(), 1);
    EXPECT_EQ(queue.front(), 1);
    EXPECT_FALSE(stack.isEmpty());
}

TEST(Containers, EndsAndOrder) {
    core::List<std::string> list;
    list.pushRight("b");
    list.pushLeft("a");
    list.pushRight("c");
    EXPECT_EQ(list.left(), "a");
    EXPECT_EQ(list.popRight(), "c");
    EXPECT_EQ(list.popLeft(), "a");
    EXPECT_EQ(list.getCount(), 1);
    list.clear();
    EXPECT_EQ(list.getCount(), 0);

    core::Queue<int> queue;
    queue.pushBack(2);
    queue.pushFront(1);
    // The queue now holds 1, 2, 3, because the 1 went in at the front.
    queue.pushBack(3);
    EXPECT_EQ(queue.front(), 1);
    EXPECT_EQ(queue.back(), 3);
    EXPECT_EQ(queue.popBack(), 3);
    EXPECT_EQ(queue.popFront(), 1);
    EXPECT_EQ(queue.popFront(), 2);
    EXPECT_TRUE(queue.empty());

    core::Stack<int> stack;
    stack.push(1);
    stack.push(2);
    EXPECT_EQ(stack.top(), 2);
    EXPECT_EQ(stack.pop(), 2);
    EXPECT_EQ(stack.pop(), 1);
    EXPECT_TRUE(stack.isEmpty());
}

TEST(Bounds, CornersCentreAndInsideWithEdges) {
    core::Bounds b(0, 0, 10, 10);
    EXPECT_EQ(b.getMin(), (core::Bounds::Point{0, 0}));
    EXPECT_EQ(b.getMax(), (core::Bounds::Point{10, 10}));
    EXPECT_EQ(b.getCenter(), (core::Bounds::Point{5, 5}));
    struct Case {
        double x, y;
        bool inside;
    };
    // All four edges belong to the area, so (10, 10) is inside while 10.01 is already outside.
    for (const Case& c : {Case{10, 10, true}, Case{0, 0, true}, Case{0, 10, true}, Case{5, 5, true},
                          Case{10.01, 5, false}, Case{5, -0.01, false}}) {
        EXPECT_EQ(b.isInside(c.x, c.y), c.inside) << c.x << "," << c.y;
    }
}

TEST(Bounds, IntersectNeedsACornerInside) {
    core::Bounds b(0, 0, 10, 10);
    struct Case {
        const char* name;
        double minX, minY, maxX, maxY;
        bool intersects;
    };
    // The result depends on corners of the given rectangle lying inside b, not on shared area. The
    // rectangle from -5 to 15 covers b completely, yet each of its corners is outside, so the
    // answer is false.
    const Case cases[] = {
        {"one corner inside", 5, 5, 20, 20, true},
        {"touching at a corner", 10, 10, 20, 20, true},
        {"inside entirely", 2, 2, 3, 3, true},
        {"covering entirely", -5, -5, 15, 15, false},
        {"crossing without a corner inside", -5, 2, 15, 3, false},
        {"apart", 11, 11, 20, 20, false},
    };
    for (const auto& c : cases) EXPECT_EQ(b.isIntersect(c.minX, c.minY, c.maxX, c.maxY), c.intersects) << c.name;
}

}  // namespace
