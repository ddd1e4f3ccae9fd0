// The display tree without a renderer: design area, bounds and coordinate conversion, removal.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/display/Display.h"
#include "platform/display/Group.h"
#include "platform/display/Shapes.h"
#include "platform/display/Snapshot.h"
#include "platform/display/Text.h"
#include "platform/runtime/Runtime.h"

using namespace platform;

namespace {

// The design height is 768 and the width is 768 times long side over short side, rounded down:
// 2560 by 1600 gives 1228.8, so 1228. A side of zero falls back to 1024 and must not reach the
// division.
TEST(DesignArea, WidthFollowsTheLongSideOverTheShortSide) {
    struct Case { int w, h, expected; };
    const Case cases[] = {
        {1024, 768, 1024}, {2048, 1536, 1024},  // 4:3
        {1920, 1080, 1365}, {1280, 720, 1365},  // 16:9, floored from 1365.33
        {1080, 1920, 1365}, {768, 1024, 1024},  // portrait: the long side counts
        {2560, 1600, 1228},                     // 16:10
        {1366, 768, 1366},
        {0, 0, 1024}, {800, 0, 1024},           // unknown
    };
    for (const Case& c : cases) EXPECT_EQ(designWidthFor(c.w, c.h), c.expected) << c.w << "x" << c.h;
}

TEST(DesignArea, DisplayTakesItsSizeAndMapsWindowPixelsThroughTheLetterbox) {
    Display d({.screenWidth = 1920, .screenHeight = 1080});
    EXPECT_EQ(d.contentWidth(), 1365);
    EXPECT_EQ(d.contentHeight(), 768);
    const double s = 1080.0 / 768;  // height-bound: the area is a little narrower than the screen
    EXPECT_NEAR(d.contentScale(), s, 1e-9);
    // The scaled area is 1365 * 1.40625 = 1919.53 pixels wide, which leaves a bar of about 0.23
    // pixels on each side. The window point at the end of the left bar is therefore content x 0.
    const double ox = (1920 - 1365 * s) / 2;
    const Point topLeft = d.windowToContent(ox, 0);
    EXPECT_NEAR(topLeft.x, 0, 1e-9);
    EXPECT_NEAR(topLeft.y, 0, 1e-9);
    // The middle of the window must be the middle of the area, since the bars are equal on both
    // sides.
    const Point centre = d.windowToContent(960, 540);
    EXPECT_NEAR(centre.x, 1365 / 2.0, 1e-9);
    EXPECT_NEAR(centre.y, 384, 1e-9);

    // Without a screen size the display takes the 4:3 area.
    Display unknown;
    EXPECT_EQ(unknown.contentWidth(), 1024);
    EXPECT_EQ(unknown.contentHeight(), 768);
}

TEST(DesignArea, TheDoubleResolutionPictureIsChosenOnlyWhereItExistsAndTheScaleIsTwo) {
    const std::string dir = std::string(ORV_BINARY_DIR) + "/display-2x";
    std::filesystem::create_directories(dir);
    // The files hold no real picture: the path is chosen by which files exist, without decoding
    // them.
    for (const char* f : {"a.png", "a@2x.png", "b.png"}) std::ofstream(dir + "/" + f) << "x";
    // 1536 / 768 is a scale of exactly 2, while the small display below has scale 1 and keeps the
    // plain file although a double one lies beside it.
    Display big({.screenWidth = 2048, .screenHeight = 1536, .baseDirectory = dir});
    EXPECT_EQ(big.resolveImagePath("a.png"), dir + "/a@2x.png");
    EXPECT_EQ(big.resolveImagePath("b.png"), dir + "/b.png");  // no @2x file
    Display small({.screenWidth = 1024, .screenHeight = 768, .baseDirectory = dir});
    EXPECT_EQ(small.resolveImagePath("a.png"), dir + "/a.png");
}

TEST(Tree, NewObjectsLieOnTheStageUntilInsertedElsewhere) {
    Display d;
    auto g = Group::create();
    auto r = Rect::create(10, 10);
    EXPECT_EQ(r->parent(), d.stage());
    // Inserting moves the object: it leaves its old parent in the same call, so it never has two
    // parents.
    g->insert(r);
    EXPECT_EQ(r->parent(), g);
    EXPECT_EQ(d.stage()->indexOf(r.get()), std::nullopt);
    EXPECT_EQ(d.stage()->numChildren(), 1);  // g
}

TEST(Tree, ChildPositionsCountFromOneAndReorder) {
    auto g = Group::create();
    auto a = Rect::create(1, 1), b = Rect::create(1, 1), c = Rect::create(1, 1);
    g->insert(a);
    g->insert(b);
    // The order is now c, a, b: position 1 is the bottom and the others shift up.
    g->insert(1, c);  // at the bottom
    EXPECT_EQ(g->child(1), c);
    EXPECT_EQ(g->child(3), b);
    EXPECT_EQ(g->child(0), nullptr);
    EXPECT_EQ(g->child(4), nullptr);
    // Gives a, b, c; the toBack below then gives b, a, c.
    c->toFront();
    EXPECT_EQ(g->indexOf(c.get()), 3);
    b->toBack();
    EXPECT_EQ(g->child(1), b);
    // Position 99 is brought down to the top, and a leaves its old place first, so the result is
    // b, c, a with still three children.
    g->insert(99, a);  // re-inserting moves; beyond the top is the top
    EXPECT_EQ(g->numChildren(), 3);
    EXPECT_EQ(g->child(3), a);
}

TEST(Tree, OrderAndPositionsHoldThroughManyRemovalsAndMoves) {
    // Removals leave holes that later passes close; every view of the order must skip them.
    auto g = Group::create();
    // Keeps the removed rectangles alive too, so that they can be looked up after their removal.
    std::vector<std::shared_ptr<Rect>> kids;
    for (int i = 0; i < 100; ++i) {
        kids.push_back(Rect::create(1, 1));
        kids.back()->name = std::to_string(i);
        g->insert(kids.back());
    }
    // Removes the even numbers, leaving 1, 3, 5 up to 99. No pass over the children comes between
    // this and the moves, so the moves have to work on a list with gaps.
    for (int i = 0; i < 100; i += 2) kids[i]->removeSelf();  // 50 holes
    kids[97]->toFront();
    kids[1]->toFront();
    kids[51]->toBack();
    auto extra = Rect::create(1, 1);
    extra->name = "extra";
    // Position 3 counts living children, not slots: the order starts 51, 3, and extra comes next.
    g->insert(3, extra);
    // Builds the expected order independently of the group: the 47 odd numbers that did not move,
    // then 51 and extra near the bottom and 97 and 1 at the top, 51 names in all.
    std::vector<std::string> want;
    for (int i = 1; i < 100; i += 2)
        if (i != 97 && i != 1 && i != 51) want.push_back(std::to_string(i));
    want.insert(want.begin(), "51");
    want.insert(want.begin() + 2, "extra");
    want.push_back("97");
    want.push_back("1");
    ASSERT_EQ(g->numChildren(), static_cast<int>(want.size()));
    std::vector<std::string> got, byIndex;
    for (const auto& c : g->children()) got.push_back(c->name);
    // child and indexOf must be inverses of each other at each position, or code that looks up a
    // position and then uses it would get another object.
    for (int i = 1; i <= g->numChildren(); ++i) {
        byIndex.push_back(g->child(i)->name);
        EXPECT_EQ(g->indexOf(g->child(i).get()), i);
    }
    EXPECT_EQ(got, want);
    EXPECT_EQ(byIndex, want);
    EXPECT_EQ(g->indexOf(kids[0].get()), std::nullopt);
    // Hits go top first over the holes too.
    std::vector<DisplayObjectPtr> hits;
    // The rectangles all cover the unit square at the origin, so this point lies in each of them.
    // The group adds itself after its children, which puts it last.
    g->hitTest({0.5, 0.5}, Matrix{}, hits);
    ASSERT_GE(hits.size(), 2u);
    EXPECT_EQ(hits.front()->name, "1");
    EXPECT_EQ(hits.back(), g);
}

TEST(Tree, InsertingIntoItselfOrARemovedObjectIsRefused) {
    auto outer = Group::create();
    auto inner = Group::create();
    outer->insert(inner);
    // Accepting this would close a cycle in which each group is the parent of the other. The
    // refused inserts leave the tree as it was, as the child count at the end shows.
    EXPECT_THROW(inner->insert(outer), std::logic_error);
    EXPECT_THROW(outer->insert(outer), std::logic_error);
    auto gone = Rect::create(1, 1);
    gone->removeSelf();
    // Removal is final: an object that was removed cannot be put back into a tree.
    EXPECT_THROW(outer->insert(gone), std::logic_error);
    EXPECT_EQ(outer->numChildren(), 1);
}

// Bounds and coordinate conversion through nested transformed groups.
struct BoundsCase {
    const char* name;
    // A function and not a finished object, so that the tree is built after the case's own Display
    // exists and lands on its stage.
    std::function<DisplayObjectPtr()> build;  // returns the object to measure
    Bounds expected;
    // A rectangle's local origin is its centre whatever its anchor, so a 20 by 10 one with its
    // top-left at (5, 7) has it at (15, 12).
    Point centre;  // localToContent of the measured object's local origin
};

TEST(Tree, ContentBoundsAndLocalToContentFollowEveryTransformOnTheWay) {
    const BoundsCase cases[] = {
        {"plain rect by its top-left",
         [] { auto r = Rect::create(20, 10); r->x = 5; r->y = 7; return r; },
         {5, 7, 25, 17, false}, {15, 12}},
        {"centre anchor",
         [] { auto r = Rect::create(20, 10); r->anchorX = r->anchorY = 0.5; r->x = 100; r->y = 100; return r; },
         {90, 95, 110, 105, false}, {100, 100}},
        {"scaled group, rotated group, rect",
         [] {
             // Transforms apply from the inside out. A quarter turn takes (x, y) to (-y, x), so
             // the 20 by 10 box becomes x -10 to 0 and y 0 to 20. Adding 10 gives x 0 to 10;
             // doubling and then adding (100, 50) gives 100 to 120 by 50 to 90. The centre goes
             // (10, 5), (-5, 10), (5, 10), (110, 70).
             auto outer = Group::create(); outer->x = 100; outer->y = 50; outer->xScale = outer->yScale = 2;
             auto inner = Group::create(); inner->x = 10; inner->rotation = 90;
             auto r = Rect::create(20, 10);
             outer->insert(inner); inner->insert(r);
             return r;
         },
         {100, 50, 120, 90, false}, {110, 70}},
        {"rotation about a centre anchor",
         [] {
             auto g = Group::create(); g->x = 200; g->y = 200;
             // The quarter turn swaps the sides: 20 wide and 40 high about (200, 200).
             auto r = Rect::create(40, 20); r->anchorX = r->anchorY = 0.5; r->rotation = 90;
             g->insert(r);
             return r;
         },
         {190, 180, 210, 220, false}, {200, 200}},
        {"group anchoring its children by the centre",
         [] {
             auto g = Group::create(); g->anchorChildren = true; g->anchorX = g->anchorY = 0.5; g->x = 300; g->y = 300;
             // The children's box runs from (1000, 1000) to (1040, 1020), and its centre (1020,
             // 1010) is what lands on (300, 300). The group's own local origin therefore ends up
             // far off, at (-720, -710).
             auto r = Rect::create(40, 20); r->x = 1000; r->y = 1000;  // far from the origin: only the box counts
             g->insert(r);
             return g;
         },
         {280, 290, 320, 310, false}, {300 - 1020, 300 - 1010}},
        {"container children count from its centre",
         [] {
             // The container's top-left is at (10, 20), so its centre is (10 + 50, 20 + 25) = (60,
             // 45), where the child's top-left goes.
             auto c = Container::create(100, 50); c->x = 10; c->y = 20;
             auto r = Rect::create(10, 10);
             c->insert(r);
             return r;
         },
         {60, 45, 70, 55, false}, {65, 50}},
        {"snapshot content counts from the snapshot's top-left",
         [] {
             // The child's left edge is 50 + 2 * 5 = 60 and its width doubles to 20; y is not
             // scaled and stays 60 to 70.
             auto s = Snapshot::create(100, 100); s->x = 50; s->y = 60; s->xScale = 2;
             auto r = Rect::create(10, 10); r->x = 5;
             s->group()->insert(r);
             return r;
         },
         {60, 60, 80, 70, false}, {70, 65}},
    };
    for (const BoundsCase& c : cases) {
        // Must come before build(): once the function returns, the outer groups are held by this
        // stage, while the returned pointer holds the measured object alone.
        Display d;
        const DisplayObjectPtr o = c.build();
        const Bounds b = o->contentBounds();
        EXPECT_NEAR(b.xMin, c.expected.xMin, 1e-9) << c.name;
        EXPECT_NEAR(b.yMin, c.expected.yMin, 1e-9) << c.name;
        EXPECT_NEAR(b.xMax, c.expected.xMax, 1e-9) << c.name;
        EXPECT_NEAR(b.yMax, c.expected.yMax, 1e-9) << c.name;
        const Point p = o->localToContent(0, 0);
        EXPECT_NEAR(p.x, c.centre.x, 1e-9) << c.name;
        EXPECT_NEAR(p.y, c.centre.y, 1e-9) << c.name;
        // Converts there and back at a point with different x and y offsets, so that swapped axes
        // or an inverse applied in the wrong order would show.
        const Point back = o->contentToLocal(b.xMin + 3, b.yMin + 4);
        const Point again = o->localToContent(back.x, back.y);
        EXPECT_NEAR(again.x, b.xMin + 3, 1e-9) << c.name;
        EXPECT_NEAR(again.y, b.yMin + 4, 1e-9) << c.name;
    }
}

TEST(Tree, GroupSizeIsItsChildrenBoxIncludingTheirScaleButNotItsOwn) {
    auto g = Group::create();
    EXPECT_EQ(g->width(), 0);
    auto a = Rect::create(10, 10);
    a->x = -5;
    auto b = Rect::create(10, 10);
    b->x = 20;
    b->yScale = 3;
    g->insert(a);
    g->insert(b);
    g->xScale = 10;
    // The children span -5 to 30, hence 35, and b's own scale makes the height 30. The group's
    // xScale counts in contentWidth alone: 35 * 10 = 350.
    EXPECT_DOUBLE_EQ(g->width(), 35);
    EXPECT_DOUBLE_EQ(g->height(), 30);
    EXPECT_DOUBLE_EQ(g->contentWidth(), 350);
}

TEST(Remove, RemovesTheWholeSubtreeRunsFinalizeOnceAndKeepsHeldReferencesSafe) {
    Runtime rt({.manualClock = true});
    Display d;
    auto outer = Group::create();
    auto inner = Group::create();
    auto leaf = Rect::create(5, 5);
    outer->insert(inner);
    inner->insert(leaf);
    std::vector<std::string> finalized;
    // The listener takes its own copy of the name, because the list looped over is a temporary
    // that is gone before the removal runs the listeners.
    for (auto& [o, n] : std::vector<std::pair<DisplayObjectPtr, std::string>>{{outer, "outer"}, {inner, "inner"}, {leaf, "leaf"}})
        o->addEventListener("finalize", [&finalized, n = n](const DisplayEvent& e) {
            finalized.push_back(n);
            EXPECT_TRUE(e.target->isRemoved());
            return true;  // a true result does not keep the others from running
        });
    // A second listener on the same object, to show that the true returned by the first one does
    // not stop it.
    leaf->addEventListener("finalize", [&finalized](const DisplayEvent&) { finalized.push_back("leaf2"); return false; });

    // Removal ends the transitions of the whole subtree silently: neither onComplete nor onCancel.
    int completed = 0, cancelled = 0;
    TransitionParams p;
    p.properties = {{"x", 100}};
    p.time = 100;
    p.onComplete = [&] { ++completed; };
    p.onCancel = [&] { ++cancelled; };
    // The same parameters serve both transitions, so the two counters cover the leaf and the outer
    // group together.
    const auto onLeaf = rt.transitions().to(leaf, p);
    p.properties = {{"alpha", 0.5}};
    const auto onOuter = rt.transitions().to(outer, p);
    rt.advance(50);
    // Remembered part of the way, so that any later step of the transition would change x.
    const double xMid = leaf->x;
    EXPECT_GT(xMid, 0);

    outer->removeSelf();
    EXPECT_EQ(cancelled, 0);
    EXPECT_FALSE(rt.transitions().isRunning(onLeaf));
    EXPECT_FALSE(rt.transitions().isRunning(onOuter));
    EXPECT_EQ(rt.transitions().activeCount(), 0u);
    // Children finalize before their parents, and the listeners of one object run in the order
    // they were added.
    EXPECT_EQ(finalized, (std::vector<std::string>{"leaf", "leaf2", "inner", "outer"}));
    EXPECT_TRUE(outer->isRemoved());
    EXPECT_TRUE(leaf->isRemoved());
    EXPECT_FALSE(leaf->isValid());
    // Groups inside the subtree are emptied as well, so a reference held to inner does not lead to
    // removed children.
    EXPECT_EQ(inner->numChildren(), 0);
    EXPECT_EQ(leaf->parent(), nullptr);
    EXPECT_EQ(d.stage()->indexOf(outer.get()), std::nullopt);

    // Goes past the 100 ms the transitions would have needed, so a completion that was merely
    // delayed would show here.
    rt.advance(100);
    EXPECT_EQ(leaf->x, xMid);  // its transition ended with the removal
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(cancelled, 0);

    outer->removeSelf();  // again: nothing happens
    EXPECT_EQ(finalized.size(), 4u);
}

TEST(Remove, RemovingAllChildrenRemovesEachAndTheGroupTakesNewOnes) {
    Display d;
    auto group = Group::create();
    std::vector<DisplayObjectPtr> kids;
    std::vector<int> finalized;
    for (int i = 0; i < 40; ++i) {
        kids.push_back(Rect::create(1, 1));
        group->insert(kids.back());
        kids.back()->addEventListener("finalize", [&finalized, i](const DisplayEvent&) {
            finalized.push_back(i);
            return false;
        });
    }
    // Removes 14 of the 40 one by one. Their listeners have run already, so the total of 40 below
    // also shows that removeChildren does not finalize them again.
    for (int i = 0; i < 40; i += 3) kids[i]->removeSelf();  // holes on the way
    group->removeChildren();
    EXPECT_EQ(group->numChildren(), 0);
    EXPECT_EQ(finalized.size(), 40u);
    for (const auto& k : kids) {
        EXPECT_TRUE(k->isRemoved());
        EXPECT_EQ(k->parent(), nullptr);
    }
    EXPECT_FALSE(group->isRemoved());
    // The emptied group itself is not removed, and its positions start again from 1.
    auto next = Rect::create(1, 1);
    group->insert(next);
    EXPECT_EQ(group->child(1), next);
    EXPECT_EQ(group->indexOf(next.get()), 1);
}

TEST(Remove, LiveObjectsListsWhatIsStillHeldAndWhetherItWasRemoved) {
    Display d;
    auto kept = Rect::create(1, 1);
    std::weak_ptr<DisplayObject> dropped;
    {
        // The block ends this reference after the removal has ended the stage's, so nothing holds
        // the object any more.
        auto temp = Rect::create(1, 1);
        dropped = temp;
        temp->removeSelf();
    }
    EXPECT_TRUE(dropped.expired());  // the stage held the only other reference
    // Removed but still held by the test: such an object stays in the list, marked as removed,
    // until its last reference goes.
    kept->removeSelf();
    bool sawKept = false;
    for (const auto& o : DisplayObject::liveObjects()) {
        EXPECT_NE(o.get(), nullptr);
        if (o == kept) {
            sawKept = true;
            EXPECT_TRUE(o->isRemoved());
        }
    }
    EXPECT_TRUE(sawKept);
}

TEST(Remove, AnObjectMayRemoveItselfFromItsOwnListener) {
    Display d;
    auto r = Rect::create(100, 100);
    int calls = 0;
    // The object leaves the tree while its own listener is still running; the touch must still
    // finish and report the listener's true as handled.
    r->addEventListener("touch", [&](const DisplayEvent& e) {
        ++calls;
        e.target->removeSelf();
        return true;
    });
    EXPECT_TRUE(d.input().injectTouch("began", 10, 10));
    EXPECT_TRUE(r->isRemoved());
    // The object is no longer there to be hit, so the end of the touch goes unhandled and the
    // count stays at 1.
    EXPECT_FALSE(d.input().injectTouch("ended", 10, 10));
    EXPECT_EQ(calls, 1);
}

TEST(Tween, DisplayObjectsExposeTheirAnimatableProperties) {
    auto r = Rect::create(10, 20);
    // The effect property exists through the filter: it has to be set before the loop and is
    // refused again after clearFilter.
    r->setFilter(Filter{"filter.desaturate", {{"intensity", 0.25f}}});
    const char* names[] = {"x", "y", "xScale", "yScale", "alpha", "rotation", "width", "height", "maskX", "maskY",
                           "maskScaleX", "maskScaleY", "path.x1", "path.y1", "path.x2", "path.y2", "path.x3", "path.y3",
                           "path.x4", "path.y4", "fill.effect.intensity"};
    for (const char* n : names) {
        ASSERT_TRUE(r->tweenSet(n, 0.5)) << n;
        // Starts at a value that is never set, so a tweenGet that returned true without writing
        // would be noticed.
        double v = -1;
        ASSERT_TRUE(r->tweenGet(n, v)) << n;
        EXPECT_DOUBLE_EQ(v, 0.5) << n;
    }
    // Reads the fields directly, since a set and get that agreed on some other storage would pass
    // the loop.
    EXPECT_DOUBLE_EQ(r->path.y3, 0.5);
    EXPECT_FLOAT_EQ(r->filter()->params.at("intensity"), 0.5f);
    double v;
    EXPECT_FALSE(r->tweenGet("fill.effect.unknown", v));
    EXPECT_FALSE(r->tweenSet("nonsense", 1));
    r->clearFilter();
    EXPECT_FALSE(r->tweenSet("fill.effect.intensity", 1));
}

}  // namespace

namespace {

TEST(TextMeasure, SizeComesFromTheFontWithoutARenderer) {
    auto one = Text::create({.text = "Wide text", .fontSize = 20});
    auto longer = Text::create({.text = "Wide text, wider", .fontSize = 20});
    EXPECT_GT(one->width(), 0);
    EXPECT_GT(longer->width(), one->width());
    const double lineHeight = one->height();
    EXPECT_GT(lineHeight, 15);

    // The text is too long for 80 and breaks into at least three lines; 2.5 line heights leaves
    // room for line spacing.
    auto wrapped = Text::create({.text = "one two three four five six", .fontSize = 20, .width = 80});
    // width() gives back the width asked for, while measuredWidth() is that of the text and may be
    // smaller.
    EXPECT_EQ(wrapped->width(), 80);
    EXPECT_GT(wrapped->height(), 2.5 * lineHeight);
    EXPECT_LE(wrapped->measuredWidth(), 80);

    // Changing the text or the font size measures again at once, so the new size can be read
    // without a frame in between.
    one->setText("Wide text, wider");
    EXPECT_DOUBLE_EQ(one->width(), longer->width());
    one->setFontSize(40);
    EXPECT_GT(one->height(), 1.8 * lineHeight);

    // Width 0 sets no wrapping width, while a given height is used as it is, however small the
    // text.
    auto boxed = Text::create({.text = "x", .fontSize = 20, .width = 0, .height = 100});
    EXPECT_EQ(boxed->height(), 100);

    auto noFont = Text::create({.text = "x", .font = "/nonexistent/font.ttf", .fontSize = 20});
    EXPECT_EQ(noFont->width(), 0);  // measured as nothing rather than failing
}

}  // namespace
