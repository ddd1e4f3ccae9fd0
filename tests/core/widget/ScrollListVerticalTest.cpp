/*
 * Checks a vertical list of equal items in rows of five: which rows are loaded as it scrolls, how
 * touches turn into taps or drags, where scrolling ends, and what refilling or removal does to the
 * items. A fixture fills the list with items that count their load and unload calls, and keeps its
 * own pointers so they can be examined after the list has dropped them. Time passes when a test
 * advances the runtime, so a position set directly affects the loaded rows at the next frame. Item
 * indices in the fixture start at 0, row numbers in its helpers at 1.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include <fstream>

#include <nlohmann/json.hpp>

#include "core/DisplayFixture.h"
#include "core/helper/colorHelper.h"
#include "core/helper/textHelper.h"
#include "core/widget/ScrollListVertical.h"
#include "platform/display/Shapes.h"

namespace {

using core::widget::ScrollListVertical;
using core::widget::scrollListVertical::Item;
using core::widget::scrollListVertical::Row;

constexpr double ITEM_W = 166, ITEM_H = 259;

// Counts how often the list asks it to load and unload, so a test can tell a row that was loaded
// again from one that stayed in memory.
class CountingItem : public Item {
public:
    using Item::Item;
    static std::shared_ptr<CountingItem> make(TapFunction onTap = {}) {
        auto item = platform::makeDisplayObject<CountingItem>(ITEM_W, ITEM_H, nullptr, std::move(onTap));
        item->build();
        return item;
    }
    int loads = 0, unloads = 0;

protected:
    void loadResources() override {
        ++loads;
        view = platform::Rect::create(ITEM_W - 10, ITEM_H - 10);
        insert(view);
    }
    // Relies on an earlier load: view is null before the first load and again after each unload,
    // so the two hooks have to alternate.
    void unloadResources() override {
        ++unloads;
        view->removeSelf();
        view.reset();
    }

private:
    platform::DisplayObjectPtr view;
};

class ScrollListVerticalTest : public coretest::DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        list = ScrollListVertical::create();
    }
    // Replaces the fixture's pointers along with the list's content, so items[n] is an item of the
    // latest filling. The typed pointers stay here while the list gets the same objects as plain
    // display objects.
    void fill(int count, std::function<void(const Item::Model&)> onTap = {}) {
        items.clear();
        std::vector<platform::DisplayObjectPtr> objects;
        for (int i = 0; i < count; ++i) {
            items.push_back(CountingItem::make(onTap));
            objects.push_back(items.back());
        }
        list->initWithItems(objects);
    }
    // Rows whose every item is loaded, and rows with none loaded.
    std::vector<int> loadedRows() const {
        std::vector<int> out;
        const auto& rows = list->getRows();
        for (std::size_t r = 0; r < rows.size(); ++r) {
            // Starts true, so a single unloaded item drops the row. A half-loaded row is reported
            // neither here nor by rowUnloaded.
            bool all = true;
            for (const auto& o : rows[r]->getItems()) all = all && std::static_pointer_cast<Item>(o)->isLoaded();
            if (all) out.push_back(static_cast<int>(r + 1));
        }
        return out;
    }
    // r counts from 1, as in loadedRows, and must name an existing row.
    bool rowUnloaded(int r) const {
        for (const auto& o : list->getRows()[static_cast<std::size_t>(r - 1)]->getItems())
            if (std::static_pointer_cast<Item>(o)->isLoaded()) return false;
        return true;
    }
    // A duration of 0 moves the content at once. The frame after it lets the list update its
    // window and, with delayed loading, load one queued item.
    void scrollTo(double y) {
        list->scrollToPosition(y, 0);
        rt->advanceFrames(1);
    }
    // One item loads per frame, so the queue length is the number of frames needed, with two to
    // spare. It is read once, before the frames run, so a scroll needs a frame of its own first,
    // as scrollTo gives it.
    void drain() { rt->advanceFrames(static_cast<int>(list->pendingLoadCount()) + 2); }

    std::shared_ptr<ScrollListVertical> list;
    std::vector<std::shared_ptr<CountingItem>> items;
};

TEST_F(ScrollListVerticalTest, RowsHoldAFixedNumberOfItems) {
    fill(12);
    // Twelve items make rows of 5, 5 and 2; the last row stays short.
    ASSERT_EQ(list->getRows().size(), 3u);
    EXPECT_EQ(list->getRows()[2]->getItems().size(), 2u);
    // Passing true gives the row from right to left, so its fifth item comes first.
    const auto reversed = list->getRows()[0]->getItems(true);
    EXPECT_EQ(reversed.front(), items[4]);
    EXPECT_EQ(reversed.back(), items[0]);
    // Side by side in a row, rows one item height apart.
    EXPECT_DOUBLE_EQ(items[1]->x - items[0]->x, ITEM_W);
    EXPECT_DOUBLE_EQ(list->getRows()[1]->y - list->getRows()[0]->y, ITEM_H);
    EXPECT_EQ(list->getTutorialObject("rows").list->size(), 3u);
}

TEST_F(ScrollListVerticalTest, WindowOfLoadedRowsFollowsTheScrollOneItemPerFrame) {
    fill(60);  // 12 rows
    EXPECT_EQ(list->getRowsInMemory(), 9);
    // After the initialisation: rows 1 to 7 queued, nothing loaded yet.
    EXPECT_EQ(list->getStartIndex(), 1);
    EXPECT_EQ(list->getEndIndex(), 7);
    // Seven rows of five items.
    EXPECT_EQ(list->pendingLoadCount(), 35u);
    EXPECT_FALSE(items[0]->isLoaded());
    EXPECT_TRUE(list->getRows()[6]->isVisible);
    EXPECT_FALSE(list->getRows()[7]->isVisible) << "rows outside the window are not drawn";

    // First frame at the top: the window is rows 1 to 6, row 7 stays queued; one item loads.
    rt->advanceFrames(1);
    EXPECT_EQ(list->getEndIndex(), 6);
    EXPECT_TRUE(items[0]->isLoaded());
    EXPECT_FALSE(items[1]->isLoaded());
    rt->advanceFrames(1);
    EXPECT_TRUE(items[1]->isLoaded());
    drain();
    EXPECT_EQ(loadedRows(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));

    // One item height down per step: row index 3, 4, 5 bring rows 7 (again), 8 and 9.
    for (int rowIndex = 3; rowIndex <= 5; ++rowIndex) {
        // The row index is 2 at the top and grows by one per item height, so index 3 is a content
        // y of -259 and index 5 is -777. The window reaches four rows past the index.
        scrollTo(-(rowIndex - 2) * ITEM_H);
        EXPECT_EQ(list->currentRowIndex(), rowIndex);
        drain();
    }
    EXPECT_EQ(loadedRows(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));

    // Row index 6: row 1 unloads at once, row 10 is queued and loads one item per frame.
    scrollTo(-4 * ITEM_H);
    // The window holds at most nine rows: with row 10 in, it spans rows 2 to 10 and row 1 has to
    // go.
    EXPECT_TRUE(rowUnloaded(1));
    EXPECT_FALSE(list->getRows()[0]->isVisible);
    EXPECT_TRUE(list->getRows()[9]->isVisible);
    EXPECT_EQ(items[0]->unloads, 1);
    // Row 10 is items 45 to 49. The frame inside scrollTo has loaded the first of them, which
    // leaves four.
    EXPECT_EQ(list->pendingLoadCount(), 4u);
    EXPECT_TRUE(items[45]->isLoaded());
    EXPECT_FALSE(items[46]->isLoaded());
    drain();
    EXPECT_EQ(loadedRows(), (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9, 10}));

    // Back to the top: the window moves up, rows below it unload, row 1 loads again.
    scrollTo(0);
    drain();
    // At the top the window ends at row 6, so row 7 goes too, although it stayed loaded after the
    // first filling.
    EXPECT_EQ(loadedRows(), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_TRUE(rowUnloaded(7));
    // A difference of 2 would mean an item was loaded twice with no unload between.
    for (const auto& item : items) EXPECT_LE(item->loads - item->unloads, 1) << "the hooks alternate";
    EXPECT_EQ(items[0]->loads, 2);
}

TEST_F(ScrollListVerticalTest, WithoutDelayedLoadingOnlyTheFirstWindowIsLoaded) {
    // Set before filling, because in this mode initWithItems itself loads the first window: the
    // check below holds with no frame advanced.
    list->useDelayedLoading = false;
    fill(60);
    EXPECT_EQ(loadedRows(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    // With delayed loading, six rows down would move the window; here nothing is loaded or
    // unloaded.
    scrollTo(-6 * ITEM_H);
    rt->advanceFrames(5);
    EXPECT_EQ(loadedRows(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
}

TEST_F(ScrollListVerticalTest, TapsWhileTheListMovesAreIgnored) {
    int taps = 0;
    fill(60, [&](const Item::Model&) { ++taps; });
    // Gives the list a position to compare with, since it counts as scrolling when the content has
    // moved from one frame to the next.
    rt->advanceFrames(1);
    scrollTo(-10);  // moved since the frame before
    ASSERT_TRUE(list->getIsScrolling());
    input().injectTouch("began", 50, 100);
    input().injectTouch("ended", 50, 100);
    EXPECT_EQ(taps, 0);
    rt->advanceFrames(1);  // stood still for a frame
    ASSERT_FALSE(list->getIsScrolling());
    input().injectTouch("began", 50, 100);
    input().injectTouch("ended", 50, 100);
    EXPECT_EQ(taps, 1);
}

TEST_F(ScrollListVerticalTest, DragThatStartsOnAnItemScrollsTheList) {
    int taps = 0;
    fill(60, [&](const Item::Model&) { ++taps; });
    rt->advance(600);  // the initial scroll has ended
    input().injectTouch("began", 50, 300);
    input().injectTouch("moved", 50, 290);  // within the 15-point dead zone
    EXPECT_EQ(list->getContentPosition().y, 0);
    input().injectTouch("moved", 50, 280);  // the drag starts here, without a jump
    EXPECT_EQ(list->getContentPosition().y, 0);
    input().injectTouch("moved", 50, 200);
    // Counted from 280, where the drag began, not from the touch at 300: 200 - 280 = -80.
    EXPECT_EQ(list->getContentPosition().y, -80);
    input().injectTouch("ended", 50, 200);
    EXPECT_EQ(taps, 0);

    // A locked list does not scroll.
    list->setIsLocked(true);
    // A second lets anything left over from the first drag settle, so rest is a still position.
    rt->advance(1000);
    const double rest = list->getContentPosition().y;
    input().injectTouch("began", 50, 300);
    input().injectTouch("moved", 50, 200);
    input().injectTouch("moved", 50, 100);
    input().injectTouch("ended", 50, 100);
    EXPECT_EQ(list->getContentPosition().y, rest);
}

TEST_F(ScrollListVerticalTest, ATouchOnAGlidingListStopsItAndTapsNothing) {
    int taps = 0, holds = 0;
    fill(60, [&](const Item::Model&) { ++taps; });
    // The comma expression counts the hold and then returns true.
    for (const auto& item : items) item->addTouchListener("onHold", [&](const core::TouchEvent&) { return ++holds, true; });
    rt->advance(600);
    // A flick upwards on an item: the list glides on after the release.
    input().injectTouch("began", 50, 500);
    // Ten moves of 30 points, one per frame, give the list a steady speed. The release comes in
    // the same frame as the last move, so the finger has not stood still before it lifts.
    for (int y = 470; y >= 200; y -= 30) {
        rt->advanceFrames(1);
        input().injectTouch("moved", 50, y);
    }
    input().injectTouch("ended", 50, 200);
    rt->advanceFrames(3);
    ASSERT_TRUE(list->isGliding());
    const double before = list->getContentPosition().y;
    rt->advanceFrames(1);
    ASSERT_LT(list->getContentPosition().y, before) << "gliding";

    // A finger put down on an item stops the glide at once; lifting it taps nothing.
    input().injectTouch("began", 300, 300);
    EXPECT_FALSE(list->isGliding());
    const double stopped = list->getContentPosition().y;
    rt->advanceFrames(5);
    EXPECT_EQ(list->getContentPosition().y, stopped);
    rt->advance(1000);  // held long: still no hold on the item
    input().injectTouch("ended", 300, 300);
    rt->advanceFrames(3);
    EXPECT_EQ(list->getContentPosition().y, stopped);
    EXPECT_EQ(taps, 0);
    EXPECT_EQ(holds, 0);

    // On the list that stands still, a tap taps the item.
    input().injectTouch("began", 300, 300);
    input().injectTouch("ended", 300, 300);
    // The same point taps now, so it was the glide and not the place that held back the earlier
    // tap.
    EXPECT_EQ(taps, 1);
}

TEST_F(ScrollListVerticalTest, ScrollToIndexPutsTheItemsRowAtTheTop) {
    fill(60);
    struct Case {
        int index;
        double y;
    };
    // An item index counts from 1 and leads to row (index - 1) / 5, counted from 0: 5 is still in
    // the first row, 6 and 7 are one item height down. 1000 is past the end and is held to the
    // last item, whose row is 11 heights down.
    for (const Case c : {Case{7, -ITEM_H}, Case{1, 0}, Case{5, 0}, Case{6, -ITEM_H}, Case{1000, -11 * ITEM_H}}) {
        list->scrollToIndex(c.index);
        EXPECT_DOUBLE_EQ(list->getContentPosition().y, c.y) << "index " << c.index;
    }
    // Starts at the last row, where the final case left the list, so halfway through the position
    // must lie strictly between that row and the top.
    list->scrollToIndex(7, 500);
    rt->advance(250);
    EXPECT_LT(list->getContentPosition().y, 0);
    EXPECT_GT(list->getContentPosition().y, -11 * ITEM_H);
    rt->advance(300);
    EXPECT_DOUBLE_EQ(list->getContentPosition().y, -ITEM_H);
}

TEST_F(ScrollListVerticalTest, InitialisationScrollsToTheGivenPositionIn500Ms) {
    fill(60);
    list->scrollToPosition(-600, 0);
    std::vector<platform::DisplayObjectPtr> again;
    for (int i = 0; i < 60; ++i) again.push_back(CountingItem::make());
    list->initWithItems(again, -300);
    EXPECT_DOUBLE_EQ(list->getContentPosition().y, -600) << "starts where it was";
    rt->advance(250);
    EXPECT_GT(list->getContentPosition().y, -600);
    // 250 + 260 is just past the 500 ms.
    rt->advance(260);
    EXPECT_DOUBLE_EQ(list->getContentPosition().y, -300);
    // items still points at the first filling, because the second one was collected in again.
    EXPECT_TRUE(items[0]->isRemoved()) << "the previous items went with the previous content";

    // An empty range: the list has to accept no items and end up with no rows.
    list->initWithItems(std::vector<platform::DisplayObjectPtr>(again.begin(), again.begin() + 0));
    EXPECT_TRUE(list->getRows().empty());
    EXPECT_TRUE(list->getVisibleRows().empty());
}

TEST_F(ScrollListVerticalTest, TitleAreaOnlyWithATitle) {
    // A file that cannot be opened reads as empty input, which parse rejects by throwing, so a
    // wrong resource path ends the test here.
    auto read = [](const char* name) { return nlohmann::json::parse(std::ifstream(std::string(ORV_RESOURCE_DIR) + name)); };
    core::helper::colorHelper::setTable(read("/game/config/color.json"));
    core::helper::textHelper::setConfig(read("/game/config/text.json"));
    fill(10);
    // The list was filled without a title, so the call creates no text object.
    list->setTitle("ignored");
    EXPECT_EQ(list->getTitleText(), nullptr);

    std::vector<platform::DisplayObjectPtr> objects;
    for (int i = 0; i < 10; ++i) objects.push_back(CountingItem::make());
    list->initWithItemsAndTitle(objects, std::string("Cards"));
    ASSERT_NE(list->getTitleText(), nullptr);
    EXPECT_EQ(list->getTitleText()->text, "Cards");
    EXPECT_DOUBLE_EQ(list->getRows()[0]->y, ScrollListVertical::TITLE_HEIGHT) << "rows stack below the title";
    // Holds the old text object so its removal can be checked once the list has replaced it.
    const auto first = list->getTitleText();
    list->setTitle("Heroes");
    EXPECT_TRUE(first->isRemoved());
    EXPECT_EQ(list->getTitleText()->text, "Heroes");
}

TEST_F(ScrollListVerticalTest, VisibleRowsAndFittingTheGrid) {
    fill(60);
    std::vector<int> numbers;
    // Looks up each visible row by pointer in the full list and gives its number, counted from 1.
    auto rowNumbers = [&] {
        numbers.clear();
        for (const auto& r : list->getVisibleRows())
            for (std::size_t i = 0; i < list->getRows().size(); ++i)
                if (list->getRows()[i] == r) numbers.push_back(static_cast<int>(i + 1));
        return numbers;
    };
    EXPECT_EQ(rowNumbers(), (std::vector<int>{1, 2, 3, 4}));
    // Five rows and 100 points lie above the view, so row 6 is cut at the top and still counts as
    // visible.
    list->scrollToPosition(-5 * ITEM_H - 100, 0);  // row index 7
    EXPECT_EQ(rowNumbers(), (std::vector<int>{6, 7, 8, 9}));

    bool called = false;
    list->scrollToPosition(-300, 0);  // row index 3: the grid fits at row 2
    list->scrollToFitItemGrid([&] { called = true; });
    EXPECT_FALSE(called);
    // -300 is 41 points past row 2 at -259. The way back takes 500 ms per item height, so about 79
    // ms here, and 40 more leave room for the last frame.
    rt->advance(500 * 41 / ITEM_H + 40);
    EXPECT_TRUE(called);
    EXPECT_DOUBLE_EQ(list->getContentPosition().y, -ITEM_H);
}

// A list filled again with some of its own items (one went) keeps those and lays them out anew; the
// item left out goes with the old content.
TEST_F(ScrollListVerticalTest, RefillingWithItsOwnItemsKeepsThem) {
    fill(12);
    drain();
    std::vector<platform::DisplayObjectPtr> again;
    for (std::size_t i = 0; i < items.size(); ++i)
        if (i != 3) again.push_back(items[i]);
    list->initWithItems(again);
    drain();
    EXPECT_TRUE(items[3]->isRemoved());
    // Eleven items still make three rows, of 5, 5 and 1.
    ASSERT_EQ(list->getRows().size(), 3u);
    std::vector<platform::DisplayObjectPtr> laidOut;
    for (const auto& row : list->getRows())
        for (const auto& o : row->getItems()) laidOut.push_back(o);
    EXPECT_EQ(laidOut, again);
    for (const auto& o : again) {
        EXPECT_FALSE(o->isRemoved());
        EXPECT_GT(o->height(), 0);
    }
    // The second row starts with the old sixth item, one row height down.
    EXPECT_GT(list->getRows()[1]->y, list->getRows()[0]->y);
    // Without items[3] the first row holds items 0, 1, 2, 4 and 5, so items[6] opens the second.
    EXPECT_EQ(list->getRows()[1]->getItems().front(), items[6]);
}

TEST_F(ScrollListVerticalTest, RemovalStopsTheFrameStepAndRemovesTheItems) {
    fill(60);
    // No frame has run yet, so the first window is still queued, and a frame step that lived on
    // would load items[0].
    list->removeSelf();
    EXPECT_TRUE(items[0]->isRemoved());
    rt->advanceFrames(3);
    EXPECT_FALSE(items[0]->isLoaded()) << "no loading after removal";
}

}  // namespace
