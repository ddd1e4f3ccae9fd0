#pragma once
// A vertically scrolling grid of items in rows of a fixed number, virtualised: only the items of the
// rows near the visible part are loaded (built), the others are empty placeholders of their size.
// As the list scrolls the window of loaded rows moves with it: rows leaving it unload at once, rows
// entering it are queued and loaded one item per frame. Taps on items are ignored while the list
// moves, and a drag that starts on an item scrolls the list.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/helper/tutorialHelper.h"
#include "core/widget/Group.h"
#include "core/widget/ScrollListScroller.h"
#include "core/widget/Text.h"
#include "core/widget/scrollListVertical/Item.h"
#include "core/widget/scrollListVertical/Row.h"

namespace core::widget {

struct ScrollListPadding {
    std::optional<double> head, tail, left;
};

class ScrollListVertical : public ScrollListScroller, public core::helper::tutorialHelper::TutorialPublisher {
public:
    static constexpr double DEFAULT_WIDTH = 900;
    static constexpr double DEFAULT_HEIGHT = 570;
    static constexpr int DEFAULT_ITEMS_PER_ROW = 5;
    static constexpr double TITLE_WIDTH = 600;
    static constexpr double TITLE_HEIGHT = 80;
    static constexpr double INIT_SCROLL_MS = 500;
    static constexpr double FIT_SCROLL_MS_PER_ROW = 500;

    static std::shared_ptr<ScrollListVertical> create(std::optional<double> width = std::nullopt,
                                                      std::optional<double> height = std::nullopt);

    ScrollListVertical(double width, double height);

    // true: rows are loaded through the queue while the list scrolls; false: the first window is
    // loaded at once at each initialisation and nothing is loaded or unloaded afterwards.
    bool useDelayedLoading = true;

    // Take effect at the next initialisation.
    void setPadding(ScrollListPadding padding) { padding_ = padding; }
    void setRowPadding(core::widget::GroupPadding rowPadding) { rowPadding_ = rowPadding; }
    void setMaxItemsPerRow(int amountPerRow);
    int getMaxItemsPerRow() const { return itemsPerRow; }

    void initWithItemsAndTitle(const std::vector<platform::DisplayObjectPtr>& items, const std::optional<std::string>& title,
                               std::optional<double> scrollPositionY = std::nullopt);
    void initWithItems(const std::vector<platform::DisplayObjectPtr>& items, std::optional<double> scrollPositionY = std::nullopt);
    // Only a list initialised with a title has a title area; otherwise nothing happens.
    void setTitle(const std::string& title);
    // Scrolls the row of item `index` (from 1) to the top in `time` ms.
    void scrollToIndex(int index, double time = 0);
    std::vector<std::shared_ptr<scrollListVertical::Row>> getVisibleRows() const;
    // Scrolls so that a whole row stands at the top, then calls back.
    void scrollToFitItemGrid(std::function<void()> callback);
    // The per-frame step.
    void enterFrame();

    const std::vector<std::shared_ptr<scrollListVertical::Row>>& getRows() const { return rows; }
    bool getIsScrolling() const { return isScrolling; }
    int getNumberOfRows() const { return numberOfRows; }
    int getRowsInMemory() const { return rowsInMemory; }
    // The first and last row of the window (rows loaded or queued).
    int getStartIndex() const { return startIndex; }
    int getEndIndex() const { return endIndex; }
    // Items still waiting in the load queue.
    std::size_t pendingLoadCount() const;
    // The row index the list counts for its current position (2 at the top).
    int currentRowIndex() const;
    const std::shared_ptr<Text>& getTitleText() const { return titleText; }
    // Measured once per initialisation: the rows' size does not depend on what is loaded.
    double scrollContentHeight() const override { return contentHeight; }

    const char* typeName() const override { return "core.widget.ScrollListVertical"; }

protected:
    void build();
    void updateResources(int rowIndex);
    void finalize();
    void onRemove() override;

    double listWidth, listHeight;
    int itemsPerRow = DEFAULT_ITEMS_PER_ROW;

private:
    void loadRows(int from, int to, bool descending);
    void unloadRows(int from, int to);
    void releaseTouchableItems();

    ScrollListPadding padding_{0, 0, std::nullopt};
    core::widget::GroupPadding rowPadding_{0, 0};
    std::shared_ptr<core::widget::Group> contentGroup;
    std::vector<std::shared_ptr<scrollListVertical::Row>> rows;
    double itemHeight = 0;
    double contentHeight = 0;
    int numberOfRows = 0;
    int rowsInMemory = 0;
    int startIndex = 0, endIndex = 0;
    int lastRowIndex = 0;
    std::vector<std::shared_ptr<scrollListVertical::Item>> itemsToLoadDelayed;
    std::size_t delayedLoadIndex = 1;
    std::vector<std::shared_ptr<scrollListVertical::Item>> touchableItems;
    std::optional<double> lastContentPosition;
    bool isScrolling = false;
    std::shared_ptr<platform::Group> titleTextContainer;
    std::shared_ptr<Text> titleText;
    platform::EventDispatcher::ListenerId frameListener_ = 0;
};

}  // namespace core::widget
