// Boxes, three-slice frames and bubbles: their sizes and parts.
#include <gtest/gtest.h>

#include "core/widget/WidgetFixture.h"
#include "game/view/element/3sliced/3Sliced.h"
#include "game/view/element/Bubble.h"
#include "game/view/element/box/Dark.h"
#include "game/view/element/box/OrangeBright.h"
#include "game/view/element/box/OrangeDark.h"
#include "game/view/element/box/RepeatBox.h"
#include "platform/display/Image.h"
#include "platform/display/Shapes.h"

using namespace game::view::element;

namespace {

// Builds boxes, three-slice frames and bubbles from option records and compares the resulting
// display tree with exact numbers. The test class reads that tree through its helpers: they look
// at direct children and pick out images by file name and the fill by its type. Since sizes,
// positions and child order are compared literally, a change to a corner size, a prefab or the
// drawing order shows up here. The tests share no state, so they can run in any order.
class BoxTest : public widgettest::EngineTest {
protected:
    // Keeps child order and looks one level deep, so an image inside a nested group is not found.
    static std::vector<std::shared_ptr<platform::Image>> images(const platform::Group& g) {
        std::vector<std::shared_ptr<platform::Image>> out;
        for (const auto& c : g.children())
            if (auto i = std::dynamic_pointer_cast<platform::Image>(c)) out.push_back(i);
        return out;
    }
    // Matches the end of the path, so a test can name a part without its type folder. The size
    // check comes first because the subtraction would wrap around for a path shorter than the
    // wanted name. Returns the first match, or null, which the size test uses to show that a
    // border was not drawn.
    static std::shared_ptr<platform::Image> image(const platform::Group& g, const std::string& file) {
        for (const auto& i : images(g))
            if (i->filePath().size() >= file.size() && i->filePath().compare(i->filePath().size() - file.size(), file.size(), file) == 0)
                return i;
        return nullptr;
    }
    // The first direct child that is a Rect counts as the fill; null means the box has none.
    static std::shared_ptr<platform::Rect> fill(const platform::Group& g) {
        for (const auto& c : g.children())
            if (auto r = std::dynamic_pointer_cast<platform::Rect>(c)) return r;
        return nullptr;
    }
};

// With 32-point corners a box cannot shrink below 64 in either direction, and the fill is what
// remains between the corners. For 200 x 50 the height is raised to 64, so the fill is 200 - 64 =
// 136 wide and 64 - 64 = 0 high.
TEST_F(BoxTest, NineSliceSizes) {
    struct Case {
        double w, h;
        double outW, outH;
        double fillW, fillH;
        // Side borders are expected only where the fill has height, and the bottom border only
        // where it has width. A 200 x 50 box therefore has a bottom border but no left or right
        // one.
        bool sides, bottom;
    } cases[] = {
        {10, 10, 64, 64, 0, 0, false, false},
        {100, 100, 100, 100, 36, 36, true, true},
        {200, 50, 200, 64, 136, 0, false, true},
        {50, 200, 64, 200, 0, 136, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        auto b = box::Abstract::create({.width = c.w, .height = c.h});
        EXPECT_EQ(b->width(), c.outW);
        EXPECT_EQ(b->height(), c.outH);
        auto f = fill(*b);
        // Even the smallest box has a fill object, with size 0 x 0, so its position can still be
        // checked.
        ASSERT_TRUE(f);
        EXPECT_EQ(f->width(), c.fillW);
        EXPECT_EQ(f->height(), c.fillH);
        EXPECT_EQ(f->x, 32);
        EXPECT_EQ(f->y, 32);
        EXPECT_EQ(image(*b, "border_left.png") != nullptr, c.sides);
        EXPECT_EQ(image(*b, "border_right.png") != nullptr, c.sides);
        EXPECT_EQ(image(*b, "border_bottom.png") != nullptr, c.bottom);
        auto br = image(*b, "corner_bottom_right.png");
        ASSERT_TRUE(br);
        // Measured from the enlarged size, not the requested one: a 10 x 10 request puts this
        // corner at 64 - 32 = 32.
        EXPECT_EQ(br->x, c.outW - 32);
        EXPECT_EQ(br->y, c.outH - 32);
        // The last part drawn is that corner.
        EXPECT_EQ(b->children().back(), br);
    }
}

// A value set by the caller wins over the prefab's. Here the type stays "dark", while the corner
// width of 20 and the content colour come from orangeBright.
TEST_F(BoxTest, PrefabsFillWhatTheCallerLeavesOpen) {
    // A named record rather than a temporary, because the test reads back what create wrote into
    // it.
    box::BoxOptions given{.width = 100, .height = 100, .type = "dark"};
    auto b = box::OrangeBright::create(given);
    EXPECT_EQ(given.boxPrefab, "orangeBright") << "the caller's record receives the prefab";
    EXPECT_EQ(b->getOptions().cornerWidth, 20);
    EXPECT_EQ(b->getOptions().contentColor, "e8d2ab");
    auto corner = image(*b, "corner_top_left.png");
    ASSERT_TRUE(corner);
    // The folder follows the caller's type and the size follows the prefab, so dark artwork is
    // drawn with 20-point corners.
    EXPECT_EQ(corner->filePath(), "game/assets/img/ui/box/dark/corner_top_left.png");
    EXPECT_EQ(corner->width(), 20);

    auto dark = box::Dark::create(box::BoxOptions{.width = 100, .height = 100});
    EXPECT_EQ(dark->getOptions().type, "dark");
    EXPECT_FLOAT_EQ(fill(*dark)->fill.a, 0.8f);

    // Only the frame: the inside is transparent.
    auto frame = box::OrangeDark::create(box::BoxOptions{.width = 100, .height = 100});
    EXPECT_FLOAT_EQ(fill(*frame)->fill.a, 0.0f);
    EXPECT_EQ(image(*frame, "corner_top_left.png")->filePath(), "game/assets/img/ui/box/orangeDark/corner_top_left.png");

    // An unknown prefab adds nothing.
    auto plain = box::Abstract::create({.boxPrefab = "noSuchPrefab"});
    // With nothing added, the general defaults remain: the bright type and 32-point corners.
    EXPECT_EQ(plain->getOptions().type, "bright");
    EXPECT_EQ(plain->getOptions().cornerWidth, 32);
}

// Pins the values of each prefab as they reach the drawn parts. The colour channels are written on
// a 0 to 255 scale, while alpha is written from 0 to 1.
TEST_F(BoxTest, PrefabTable) {
    struct Case {
        const char* prefab;
        double corner;
        float r, g, b, a;
    } cases[] = {
        {"bright", 32, 0xf9, 0xf3, 0xe9, 1},
        {"dark", 32, 0, 0, 0, 0.8f},
        {"orangeBright", 20, 0xe8, 0xd2, 0xab, 1},
        {"orangeDark", 20, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prefab);
        auto b = box::Abstract::create({.width = 120, .height = 120, .boxPrefab = std::string(c.prefab)});
        // No type is given in this test, so the prefab has to supply it, and the image folder
        // follows from it.
        EXPECT_EQ(b->getOptions().type, c.prefab);
        auto corner = image(*b, "corner_top_left.png");
        ASSERT_TRUE(corner);
        EXPECT_EQ(corner->filePath(), std::string("game/assets/img/ui/box/") + c.prefab + "/corner_top_left.png");
        EXPECT_EQ(corner->width(), c.corner);
        EXPECT_EQ(corner->height(), c.corner);
        auto f = fill(*b);
        ASSERT_TRUE(f);
        EXPECT_EQ(f->x, c.corner);
        // What is left between two corners: 120 - 2 * 20 = 80 for the orange prefabs and 120 - 2 *
        // 32 = 56 for the other two.
        EXPECT_EQ(f->width(), 120 - 2 * c.corner);
        // Channels are stored from 0 to 1, so they are scaled back up; half a step of tolerance
        // absorbs float rounding without accepting a neighbouring colour value.
        EXPECT_NEAR(f->fill.r * 255, c.r, 0.5);
        EXPECT_NEAR(f->fill.g * 255, c.g, 0.5);
        EXPECT_NEAR(f->fill.b * 255, c.b, 0.5);
        EXPECT_NEAR(f->fill.a, c.a, 1e-6);
    }
}

// Passing false as the second argument postpones the building: the box has no children until
// create() is called on it.
TEST_F(BoxTest, DeferredBoxIsBuiltByCreate) {
    auto b = box::Abstract::create({.width = 120, .height = 90}, false);
    EXPECT_EQ(b->numChildren(), 0);
    b->create();
    EXPECT_EQ(b->width(), 120);
}

// The corners take 174 points across and 176 down, and the space between them grows in 44-point
// tiles, rounded up. A width of 400 leaves 226, which needs 6 tiles, giving 174 + 264 = 438. One
// point too many costs a full tile: 219 becomes 262. Below the corner size no tile is added, so
// 100 x 100 becomes 174 x 176.
TEST_F(BoxTest, PapyrusSidesGrowInWholeSteps) {
    struct Case {
        double w, h, outW, outH;
    } cases[] = {
        {218, 176, 218, 176}, {219, 177, 262, 220}, {400, 150, 438, 176}, {190, 340, 218, 352},
        {500, 300, 526, 308}, {940, 540, 966, 572}, {100, 100, 174, 176},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        auto b = box::RepeatBox::create({.width = c.w, .height = c.h});
        // The rounded size is also written to the box's options, so code reading them sees the
        // real size and not the requested one.
        EXPECT_EQ(b->getOptions().width, c.outW);
        EXPECT_EQ(b->getOptions().height, c.outH);
        EXPECT_EQ(b->width(), c.outW);
        EXPECT_EQ(b->height(), c.outH);
        // The top border is a row of 44-point tiles filling the space between the corners.
        auto top = std::dynamic_pointer_cast<platform::Group>(b->children().front());
        ASSERT_TRUE(top);
        // For 438 this is 264 / 44 = 6 tiles. For 174 it is 0, and the group must still be there
        // as the first child.
        EXPECT_EQ(top->numChildren(), static_cast<int>((c.outW - 174) / 44));
        auto inside = image(*b, "fill.png");
        ASSERT_TRUE(inside);
        EXPECT_EQ(inside->width(), c.outW - 174);
        EXPECT_EQ(inside->height(), c.outH - 176);
    }
}

// The two caps set the minimum width: 2 * 37 = 74 for the default type, which leaves nothing for
// the middle when 50 is asked for.
TEST_F(BoxTest, ThreeSlicedFrames) {
    auto narrow = threeSliced::ThreeSliced::create({.width = 50});
    EXPECT_EQ(narrow->width(), 74);
    EXPECT_EQ(narrow->getMiddle()->width(), 0);
    // The default type comes with a middle image; a type without one gets a colour fill.
    EXPECT_TRUE(std::dynamic_pointer_cast<platform::Image>(narrow->getMiddle()));
    auto plain = threeSliced::ThreeSliced::create({.width = 200, .type = "withoutFill"});
    auto fill = std::dynamic_pointer_cast<platform::Rect>(plain->getMiddle());
    ASSERT_TRUE(fill);
    EXPECT_EQ(fill->width(), 200 - 2 * 37);

    auto banner = threeSliced::ThreeSliced::create({.width = 400, .prefab = "titleBanner"});
    EXPECT_EQ(banner->width(), 400);
    EXPECT_EQ(banner->height(), 80);
    auto middle = std::dynamic_pointer_cast<platform::Image>(banner->getMiddle());
    ASSERT_TRUE(middle);
    // The banner prefab has caps of 109 points, so the middle is 400 - 218 = 182 wide and starts
    // where the left cap ends.
    EXPECT_EQ(middle->width(), 400 - 2 * 109);
    EXPECT_EQ(middle->x, 109);
    // The right cap is the left one mirrored, its right edge at the frame's edge.
    auto right = std::dynamic_pointer_cast<platform::Image>(banner->children().back());
    EXPECT_EQ(right->xScale, -1);
    // Bounds in the parent are compared instead of x and width, because the negative scale flips
    // the extent around the cap's own origin.
    EXPECT_EQ(right->boundsInParent().xMax, 400);
    EXPECT_EQ(right->boundsInParent().xMin, 400 - 109);
}

// The bubble adds 128 to the width of its text and 80 to the height: 200 x 40 becomes 328 x 120.
// The pointer covers 73 x 37 points at the top or bottom and 37 x 73 at the sides.
TEST_F(BoxTest, BubbleSizeAndPointer) {
    struct Case {
        const char* direction;
        double xMin, yMin, xMax, yMax;
    } cases[] = {
        {"bottom", 30, 80, 103, 117},
        {"top", 30, -30, 103, 7},
        {"left", -10, 0, 27, 73},
        {"right", 328 + 21 - 37, 0, 328 + 21, 73},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.direction);
        BubbleOptions o;
        o.direction = c.direction;
        o.text = "Hello";
        o.textOptions.width = 200;
        o.textOptions.height = 40;
        o.textOptions.debug = true;  // the box rectangle makes the text object 200 x 40
        auto b = Bubble::create(o);
        EXPECT_EQ(b->getDirection(), c.direction);
        EXPECT_EQ(b->bubbleWidth(), 328);
        EXPECT_EQ(b->bubbleHeight(), 120);
        const auto p = b->getPointer()->boundsInParent();
        EXPECT_NEAR(p.xMin, c.xMin, 1e-9);
        EXPECT_NEAR(p.yMin, c.yMin, 1e-9);
        EXPECT_NEAR(p.xMax, c.xMax, 1e-9);
        EXPECT_NEAR(p.yMax, c.yMax, 1e-9);
        // The pointer has to be the last child, so that it is drawn over the bubble where the two
        // overlap.
        EXPECT_EQ(b->children().back(), b->getPointer());
    }
    // Without options the pointer is at the bottom.
    EXPECT_EQ(Bubble::create()->getDirection(), "bottom");
}

}  // namespace
