/*
 * Arranges items in rows of itemsPerRow and moves a window of loaded rows along with the scroll
 * position. initWithItemsAndTitle() drops the old content, builds and measures the rows and fills
 * the first window. After that enterFrame() turns the content position into a row index, lets
 * updateResources() shift the window and loads one item from the queue. Row numbers and
 * delayedLoadIndex count from 1, the vectors behind them from 0. Row positions are computed from
 * the height of the first item alone, so the items are expected to be equally high.
 */
#include "core/widget/ScrollListVertical.h"

#include <algorithm>
#include <cmath>

#include "core/ProgrammingError.h"
#include "platform/runtime/Runtime.h"

namespace core::widget {

using scrollListVertical::Item;
using scrollListVertical::Row;

std::shared_ptr<ScrollListVertical> ScrollListVertical::create(std::optional<double> width, std::optional<double> height) {
    auto list = platform::makeDisplayObject<ScrollListVertical>(width.value_or(DEFAULT_WIDTH), height.value_or(DEFAULT_HEIGHT));
    list->build();
    return list;
}

ScrollListVertical::ScrollListVertical(double width, double height)
    : ScrollListScroller(width, height), listWidth(width), listHeight(height) {
    // The lambda reads rows when it is called, so it hands out the rows of the latest
    // initialisation.
    extendTutorialData({{"rows", [this] { return core::helper::tutorialHelper::TutorialMember(rows); }}});
}

void ScrollListVertical::build() {
    ScrollListScroller::build();
    // The listener holds a bare this, so finalize() has to remove it by the stored id.
    frameListener_ = platform::Runtime::current().events().addEventListener(platform::event::ENTER_FRAME, [this](const platform::Event&) {
        enterFrame();
        return false;
    });
}

void ScrollListVertical::setMaxItemsPerRow(int amountPerRow) {
    // Zero would become a divisor in initWithItemsAndTitle() and scrollToIndex().
    if (amountPerRow < 1) throw ProgrammingError("ScrollListVertical: at least one item per row");
    itemsPerRow = amountPerRow;
}

void ScrollListVertical::initWithItems(const std::vector<platform::DisplayObjectPtr>& items, std::optional<double> scrollPositionY) {
    initWithItemsAndTitle(items, std::nullopt, scrollPositionY);
}

void ScrollListVertical::initWithItemsAndTitle(const std::vector<platform::DisplayObjectPtr>& items,
                                               const std::optional<std::string>& title, std::optional<double> scrollPositionY) {
    // Reset: the previous content goes with its rows and every item in them, except the items given
    // again (a list rebuilt after one of its items went), which are taken out of it first.
    startIndex = endIndex = 0;
    // currentRowIndex() gives 2 at the top, so a 0 here makes the next frame there work out the
    // window again.
    lastRowIndex = 0;
    itemsToLoadDelayed.clear();
    delayedLoadIndex = 1;
    // Must run before the new rows are built: items given again should start without the callbacks
    // of the previous initialisation.
    releaseTouchableItems();
    std::shared_ptr<platform::Group> kept;
    if (contentGroup)
        for (const auto& item : items)
            if (item && !item->isRemoved() && item->parent()) {
                if (!kept) kept = platform::Group::create();
                kept->insert(item);
            }
    if (contentGroup) contentGroup->removeSelf();
    titleTextContainer.reset();
    titleText.reset();
    rows.clear();
    numberOfRows = 0;
    contentGroup = core::widget::Group::create("", {padding_.head, padding_.tail});
    contentGroup->x = padding_.left.value_or(0);
    scrollGroup()->insert(contentGroup);
    contentHeight = 0;
    // Without items there are no rows, no title area and a height of 0; the frame step and the
    // scroll methods return early on empty rows.
    if (items.empty()) return;

    if (title) {
        titleTextContainer = std::make_shared<platform::Group>();
        auto area = std::make_shared<platform::Rect>(TITLE_WIDTH, TITLE_HEIGHT);
        area->setFillColor(0, 0, 0, 0.01f);
        titleTextContainer->insert(area);
        // A list 900 wide puts the title at (900 - 600) / 2 = 150.
        titleTextContainer->x = (listWidth - TITLE_WIDTH) / 2;
        contentGroup->add(titleTextContainer);
        setTitle(*title);
    }

    itemHeight = items.front()->height();
    // Later code divides by this height, so zero cannot be accepted.
    if (itemHeight <= 0) throw ProgrammingError("ScrollListVertical: the first item has no height");
    const int count = static_cast<int>(items.size());
    // Division rounded up: 12 items at 5 per row give (12 + 4) / 5 = 3 rows, the last with 2
    // items.
    numberOfRows = (count + itemsPerRow - 1) / itemsPerRow;
    // Three screenfuls of rows: a height of 570 with items of 190 gives 3 * 3 = 9.
    rowsInMemory = static_cast<int>(std::ceil(listHeight / itemHeight)) * 3;

    // The callbacks below use this, and items can outlive the list; the weak pointer tells them
    // whether it still exists.
    std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
    for (int r = 1; r <= numberOfRows; ++r) {
        std::vector<platform::DisplayObjectPtr> rowItems;
        for (int i = (r - 1) * itemsPerRow; i < std::min(count, r * itemsPerRow); ++i) {
            const auto& object = items[static_cast<std::size_t>(i)];
            rowItems.push_back(object);
            auto item = std::dynamic_pointer_cast<Item>(object);
            // Objects that are not an Item are still shown in the row, but get no touch handling
            // and are not queued by loadRows().
            if (!item) continue;
            // A drag that starts on an item scrolls the list; the touch reaches the list only then.
            item->addTouchListener("onDragStart", [this, weak](const core::TouchEvent& e) {
                if (weak.lock()) takeFocus(e);
                return true;
            });
            // A touch on a moving list stops it and belongs to the list: it taps and holds nothing.
            std::weak_ptr<Item> weakItem = item;
            // The item is captured weakly, because a shared pointer inside its own listener would
            // keep it alive.
            item->addTouchListener("onBegin", [this, weak, weakItem](const core::TouchEvent& e) {
                if (!weak.lock() || !(isGliding() || isScrolling)) return true;
                if (auto touched = weakItem.lock()) touched->cancelTouch();
                takeFocus(e);
                return true;
            });
            item->shouldInteractCallback = [this, weak] { return weak.lock() && !isScrolling; };
            touchableItems.push_back(item);
        }
        auto row = Row::create(rowItems, rowPadding_);
        // Rows outside the window are not drawn, so a frame costs the same for any length of list.
        row->isVisible = !useDelayedLoading;
        rows.push_back(row);
        contentGroup->add(row);
    }
    // Measured after all rows are in, so the title and the padding between rows count as well.
    const platform::Bounds bounds = contentGroup->boundsInParent();
    contentHeight = bounds.empty ? 0 : bounds.yMax;
    // With 9 rows in memory this covers rows 1 to 7. Both window ends are still 0, so loading
    // begins at row 1.
    updateResources(3);
    if (kept) kept->removeSelf();  // empty by now
    scrollToPosition(scrollPositionY.value_or(0), INIT_SCROLL_MS);
}

void ScrollListVertical::setTitle(const std::string& title) {
    if (!titleTextContainer) return;
    if (titleText) titleText->removeSelf();
    TextOptions o;
    o.width = TITLE_WIDTH;
    o.height = TITLE_HEIGHT;
    o.x = 0;
    o.y = 0;
    o.fontColor = "white";
    o.fontSize = "header1";
    o.verticalAlign = "center";
    o.horizontalAlign = "center";
    o.multiline = false;
    titleText = Text::create(title, o);
    titleTextContainer->insert(titleText);
}

// The direction sets the load order: rows entering at the bottom go in ascending, rows entering at
// the top descending, so the row next to the old window comes first. Numbers outside 1 to
// numberOfRows are skipped.
void ScrollListVertical::loadRows(int from, int to, bool descending) {
    const int step = descending ? -1 : 1;
    for (int r = from; descending ? r >= to : r <= to; r += step) {
        if (r < 1 || r > numberOfRows) continue;
        const auto& row = rows[static_cast<std::size_t>(r - 1)];
        row->isVisible = true;
        if (!useDelayedLoading) {
            row->load();
            continue;
        }
        for (const auto& object : row->getItems(descending))
            if (auto item = std::dynamic_pointer_cast<Item>(object)) itemsToLoadDelayed.push_back(item);
    }
}

// Clips the range to existing rows, so the start index 0 of a fresh list needs no special case.
void ScrollListVertical::unloadRows(int from, int to) {
    for (int r = std::max(1, from); r <= std::min(to, numberOfRows); ++r) {
        const auto& row = rows[static_cast<std::size_t>(r - 1)];
        row->unload();
        row->isVisible = false;
    }
}

// Centres the window on rowIndex and handles just the rows that enter or leave. With half = 4 and
// a window of 3 to 11, index 6 gives 2 to 10: row 2 is loaded and row 11 unloaded.
void ScrollListVertical::updateResources(int rowIndex) {
    const int half = rowsInMemory / 2;  // (rowsInMemory - 1) / 2, rounded up
    const int newStart = std::max(1, rowIndex - half);
    const int newEnd = std::min(numberOfRows, rowIndex + half);
    if (startIndex <= newStart) {
        loadRows(endIndex + 1, newEnd, false);
        unloadRows(startIndex, newStart - 1);
    } else {
        loadRows(startIndex - 1, newStart, true);
        unloadRows(newEnd + 1, endIndex);
    }
    startIndex = newStart;
    endIndex = newEnd;
}

// The content moves to negative y as the list scrolls down. With items of 190, y = -400 gives
// floor(2.1) + 2 = 4.
int ScrollListVertical::currentRowIndex() const {
    if (itemHeight <= 0) return 2;
    return static_cast<int>(std::floor(-getContentPosition().y / itemHeight)) + 2;
}

std::size_t ScrollListVertical::pendingLoadCount() const {
    // Ten queued items with the next position at 4 leave 10 - 4 + 1 = 7.
    return itemsToLoadDelayed.size() >= delayedLoadIndex ? itemsToLoadDelayed.size() - delayedLoadIndex + 1 : 0;
}

void ScrollListVertical::enterFrame() {
    const double y = getContentPosition().y;
    // Comes before the early return because the touch callbacks need isScrolling without delayed
    // loading too. The first frame has nothing to compare with and leaves it unchanged.
    if (lastContentPosition) isScrolling = y != *lastContentPosition;
    lastContentPosition = y;
    if (!useDelayedLoading || rows.empty()) return;
    const int rowIndex = currentRowIndex();
    if (rowIndex != lastRowIndex) {
        updateResources(rowIndex);
        lastRowIndex = rowIndex;
    }
    // The queue is walked by position instead of erasing its front, and is cleared on the first
    // frame that finds it used up.
    if (delayedLoadIndex <= itemsToLoadDelayed.size()) {
        itemsToLoadDelayed[delayedLoadIndex - 1]->load();
        ++delayedLoadIndex;
    } else {
        itemsToLoadDelayed.clear();
        delayedLoadIndex = 1;
    }
}

void ScrollListVertical::scrollToIndex(int index, double time) {
    if (rows.empty()) return;
    // With 12 items in rows of 5, index 12 gives row 3 and a target of 2 * 190 = 380. Larger
    // indexes end at the last row, and 0 or less at the top.
    index = std::min(index, numberOfRows * itemsPerRow);
    const int row = (index + itemsPerRow - 1) / itemsPerRow;
    const double target = std::max(0.0, (row - 1) * itemHeight);
    scrollToPosition(-target, time);
}

std::vector<std::shared_ptr<Row>> ScrollListVertical::getVisibleRows() const {
    std::vector<std::shared_ptr<Row>> out;
    if (rows.empty()) return out;
    const int n = static_cast<int>(std::ceil(listHeight / itemHeight));
    const int first = currentRowIndex() - n / 2;
    // Covers n + 1 rows, since rows can be cut at both edges. With n = 3 and index 4 these are
    // rows 3 to 6.
    for (int r = first; r <= first + n; ++r)
        if (r >= 1 && r <= numberOfRows) out.push_back(rows[static_cast<std::size_t>(r - 1)]);
    return out;
}

void ScrollListVertical::scrollToFitItemGrid(std::function<void()> callback) {
    if (rows.empty()) {
        if (callback) callback();
        return;
    }
    const int n = static_cast<int>(std::ceil(listHeight / itemHeight));
    int first = std::max(1, currentRowIndex() - n / 2);
    if (first >= numberOfRows && first > 1) --first;
    const double target = -(first - 1) * itemHeight;
    // The time grows with the distance, 500 ms for a whole row: from y = -400 to -380 with items
    // of 190 it is about 53 ms.
    const double time = FIT_SCROLL_MS_PER_ROW * std::fabs(target - getContentPosition().y) / itemHeight;
    scrollToPosition(target, time, std::move(callback));
}

// Items may live on elsewhere or be given again, so they must not keep callbacks that point to
// this list.
void ScrollListVertical::releaseTouchableItems() {
    for (const auto& item : touchableItems) {
        item->removeTouchListener("onDragStart");
        item->removeTouchListener("onBegin");
        item->shouldInteractCallback = nullptr;
    }
    touchableItems.clear();
}

void ScrollListVertical::finalize() {
    releaseTouchableItems();
    for (const auto& row : rows) row->removeSelf();
    rows.clear();
    if (titleTextContainer) titleTextContainer->removeSelf();
    titleTextContainer.reset();
    titleText.reset();
    itemsToLoadDelayed.clear();
    // The runtime may already be gone at shutdown. The id is zeroed afterwards, so a second call
    // removes nothing.
    if (frameListener_ && platform::Runtime::exists()) platform::Runtime::current().events().removeEventListener(frameListener_);
    frameListener_ = 0;
}

void ScrollListVertical::onRemove() {
    finalize();
    ScrollListScroller::onRemove();
}

}  // namespace core::widget
