/*
 * Checks the display object helpers and the queued loader against a test display. The helper cases
 * build small groups and rectangles, call a helper and compare child indexes or content bounds,
 * which stay comparable when an object changes its parent. The loader cases queue payloads and
 * then step frames by hand, because loads happen as frames pass and not inside add(). The fixture
 * supplies the display, the runtime that advances frames and the list of reports the helpers write
 * to.
 */
#include <string>
#include <vector>

#include "../DisplayFixture.h"
#include "core/helper/SequentialLoader.h"
#include "core/helper/displayObjectHelper.h"
#include "core/helper/transformHelper.h"
#include "platform/display/Group.h"
#include "platform/display/Shapes.h"

namespace {

namespace dobj = core::helper::displayObjectHelper;
namespace xf = core::helper::transformHelper;
namespace sl = core::helper::SequentialLoader;

class DisplayHelpersTest : public coretest::DisplayTest {};

TEST_F(DisplayHelpersTest, ValidityAndChildIndex) {
    auto group = platform::Group::create();
    auto a = platform::Rect::create(1, 1);
    auto b = platform::Rect::create(1, 1);
    group->insert(a);
    group->insert(b);
    EXPECT_EQ(dobj::getChildIndex(b), 2);
    EXPECT_TRUE(dobj::isValidDisplayObject(a));
    EXPECT_TRUE(reports.empty());
    // Removal closes the gap: b moves from index 2 to 1 and a has no index left. The removed
    // object and the null pointer add one report each.
    a->removeSelf();
    EXPECT_FALSE(dobj::isValidDisplayObject(a));
    EXPECT_FALSE(dobj::isValidDisplayObject(platform::DisplayObjectPtr()));
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].title, "invalidDisplayObject");
    EXPECT_EQ(reports[1].title, "invalidDisplayObject");
    EXPECT_EQ(dobj::getChildIndex(a), std::nullopt);
    EXPECT_EQ(dobj::getChildIndex(b), 1);
}

TEST_F(DisplayHelpersTest, SnapshotPlacesContentByItsBox) {
    auto snap = dobj::createSnapshot(100, 80, 7, 9);
    auto r = platform::Rect::create(10, 10);
    r->x = 30;
    r->y = 40;
    snap->group()->insert(r);
    // The content's box starts at (30, 40) in the group; it shows at the offsets.
    auto corner = snap->contentFrame().inverse().apply(r->contentBounds().xMin, r->contentBounds().yMin);
    EXPECT_NEAR(corner.x, 7, 1e-9);
    EXPECT_NEAR(corner.y, 9, 1e-9);
}

// With the top-left anchor the box runs from (50 + 2 * 10, 20 + 0.5 * 15) = (70, 27.5) to (150,
// 42.5). To cover the same area under the new parent, x has to become (70 - 300) / 0.5 = -460 and
// xScale 2 / 0.5 = 4.
TEST_F(DisplayHelpersTest, ReparentKeepsScreenPositionAndSize) {
    auto from = platform::Group::create();
    from->x = 50;
    from->y = 20;
    from->xScale = 2;
    from->yScale = 0.5;
    auto to = platform::Group::create();
    to->x = 300;
    to->y = 100;
    to->xScale = 0.5;
    to->yScale = 3;
    struct Case {
        const char* name;
        double anchorX, anchorY;
    };
    for (const Case& c : {Case{"top-left anchor", 0, 0}, Case{"centre anchor", 0.5, 0.5}, Case{"odd anchor", 1, 0.25}}) {
        SCOPED_TRACE(c.name);
        auto r = platform::Rect::create(40, 30);
        r->anchorX = c.anchorX;
        r->anchorY = c.anchorY;
        r->x = 10;
        r->y = 15;
        from->insert(r);
        const auto before = r->contentBounds();
        xf::reparentKeepScreenPosition(r, to);
        EXPECT_EQ(r->parent(), to);
        const auto after = r->contentBounds();
        EXPECT_NEAR(after.xMin, before.xMin, 1e-9);
        EXPECT_NEAR(after.yMin, before.yMin, 1e-9);
        EXPECT_NEAR(after.xMax, before.xMax, 1e-9);
        EXPECT_NEAR(after.yMax, before.yMax, 1e-9);
    }
}

TEST_F(DisplayHelpersTest, UnparentAndParentPutAnObjectBack) {
    auto group = platform::Group::create();
    auto a = platform::Rect::create(1, 1);
    auto b = platform::Rect::create(1, 1);
    group->insert(a);
    group->insert(b);
    auto former = xf::unparent(a);
    EXPECT_EQ(former.parent, group);
    EXPECT_EQ(former.index, 1);
    // unparent() does not leave the object without a parent: it ends up in a direct child of the
    // root stage.
    ASSERT_TRUE(a->parent());
    EXPECT_EQ(a->parent()->parent(), display->stage());
    // The former index matters because b has moved up to the first place meanwhile; inserting a at
    // 1 pushes b back to 2.
    xf::parent(a, former.parent, former.index);
    EXPECT_EQ(dobj::getChildIndex(a), 1);
    EXPECT_EQ(dobj::getChildIndex(b), 2);
}

TEST_F(DisplayHelpersTest, ContentToLocalCountsFromTheBox) {
    auto r = platform::Rect::create(40, 20);
    r->x = 100;
    r->y = 50;
    struct Case {
        double anchorX, anchorY;
    };
    for (const Case& c : {Case{0, 0}, Case{0.5, 0.5}, Case{1, 1}}) {
        r->anchorX = c.anchorX;
        r->anchorY = c.anchorY;
        const auto box = r->contentBounds();
        // The anchor moves the box but not the point that local coordinates count from. With the
        // centre anchor the box starts at (80, 40), and content point (85, 43) still maps to (5,
        // 3).
        auto p = xf::contentToLocal(r, box.xMin + 5, box.yMin + 3);
        EXPECT_NEAR(p.x, 5, 1e-9) << c.anchorX;
        EXPECT_NEAR(p.y, 3, 1e-9) << c.anchorY;
    }
    auto centred = platform::Rect::create(20, 10);
    // With no other argument the object is centred in the 1024 x 768 content area, here at (502,
    // 379).
    xf::centerTo(centred);
    EXPECT_DOUBLE_EQ(centred->x, (1024 - 20) / 2.0);
    EXPECT_DOUBLE_EQ(centred->y, (768 - 10) / 2.0);
}

TEST_F(DisplayHelpersTest, LoaderSpreadsLoadsOverFramesAndSkipsCancelled) {
    std::vector<int> loaded;
    auto loader = sl::Loader::create([&](const sl::Payload& p) {
        loaded.push_back(p.get<int>());
        return platform::DisplayObjectPtr();
    });
    std::vector<std::shared_ptr<sl::Loadable>> handles;
    for (int i = 1; i <= 5; ++i) handles.push_back(loader->add(i));
    // The handle changes its status at once. The cancelled item takes no place in the frame's
    // share of two loads, so the first frame loads 1 and 3, not 1 alone.
    loader->cancel(handles[1]);
    EXPECT_EQ(handles[1]->getStatus(), "canceled");
    EXPECT_TRUE(loaded.empty());
    rt->advanceFrames(1);
    EXPECT_EQ(loaded, (std::vector<int>{1, 3}));
    rt->advanceFrames(1);
    EXPECT_EQ(loaded, (std::vector<int>{1, 3, 4, 5}));
    EXPECT_EQ(handles[0]->getStatus(), "done");
    // The loader stops once its queue is empty, and the next add() starts it again.
    EXPECT_FALSE(loader->isRunning());
    loader->add(6);
    EXPECT_TRUE(loader->isRunning());
    rt->advanceFrames(1);
    EXPECT_EQ(loaded.back(), 6);
}

TEST_F(DisplayHelpersTest, RemovedLoaderStopsAndClearedLoaderDropsQueue) {
    int loads = 0;
    // The last argument sets one load per frame, which is why a single frame with 3 and 4 queued
    // raises the count by one.
    auto loader = sl::Loader::create([&](const sl::Payload&) { return ++loads, platform::DisplayObjectPtr(); }, nullptr, 1);
    loader->add(1);
    loader->add(2);
    loader->clearLoader();
    rt->advanceFrames(2);
    EXPECT_EQ(loads, 0);
    loader->add(3);
    loader->add(4);
    rt->advanceFrames(1);
    EXPECT_EQ(loads, 1);
    // Item 4 is still queued at this point, so the unchanged count shows that removal ends pending
    // loads too.
    loader->removeSelf();
    rt->advanceFrames(3);
    EXPECT_EQ(loads, 1);
    EXPECT_FALSE(loader->isRunning());
}

// A handle that inserts what it loads into itself.
struct Tile : sl::Loadable {
    using sl::Loadable::Loadable;
    // The base call returns the loader function's result, which may be null, so the insert has to
    // be guarded.
    platform::DisplayObjectPtr load(const sl::LoaderFunc& f) override {
        auto image = sl::Loadable::load(f);
        if (image) insert(image);
        return image;
    }
};

TEST_F(DisplayHelpersTest, LoaderUsesTheGivenHandleClass) {
    // The second function builds the handle from the payload. The one child found after the frame
    // shows that the loader goes through the virtual load() of that class.
    auto loader = sl::Loader::create([](const sl::Payload&) { return platform::DisplayObjectPtr(platform::Rect::create(4, 4)); },
                                     [](const sl::Payload& p) { return platform::makeDisplayObject<Tile>(p); });
    auto handle = loader->add(nlohmann::json{{"tile", 1}});
    ASSERT_TRUE(std::dynamic_pointer_cast<Tile>(handle));
    rt->advanceFrames(1);
    EXPECT_EQ(handle->numChildren(), 1);
}

}  // namespace
