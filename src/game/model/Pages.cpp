/*
 * Keeps the items that pass a filter and splits them into pages of fixed size, with one current
 * page. The filter is asked only when an item is added, so a changed filter shows only after the
 * owner clears and refills the list. Changes to the items and page turns notify the value
 * subscribers; a page turn then also runs the callbacks of its direction.
 */
#include "game/model/Pages.h"

#include <algorithm>

#include "core/ProgrammingError.h"

namespace game::model {

Pages::Pages(std::shared_ptr<ItemList> itemModelList, int itemCountPerPage,
             std::weak_ptr<const FilterDelegate> filterDelegate)
    : core::Observable<Pages*>(this),
      itemsModel(std::move(itemModelList)),
      itemCountPerPage(itemCountPerPage),
      filterDelegate(std::move(filterDelegate)) {
    // getPageCount divides by the page size, so 0 must not get through.
    if (itemCountPerPage < 1) throw core::ProgrammingError("Pages: the page size must be at least 1");
}

void Pages::addItems(const std::vector<Item>& newItems) {
    for (const auto& item : newItems) addItem(item);
    // Sent even when the filter let no item through, whereas addItem sends none for a hidden item.
    notifyChange();
}

void Pages::addItem(const Item& item, std::optional<int> index) {
    auto delegate = filterDelegate.lock();
    if (!delegate || !delegate->isItemVisible(item)) return;
    // With 3 items, index 1 inserts at the front, while index 4 or 0 appends.
    if (index && *index >= 1 && *index <= static_cast<int>(items.size()))
        items.insert(items.begin() + (*index - 1), item);
    else
        items.push_back(item);
    notifyChange();
}

void Pages::deleteAllItems() {
    // The page index stays as it is; getPageItem answers null for a page that no longer exists.
    items.clear();
    notifyChange();
}

int Pages::getPageCount() const {
    const int n = static_cast<int>(items.size());
    // Rounds up: 7 items at 3 per page give (7 + 2) / 3 = 3 pages, and no items give 0.
    return (n + itemCountPerPage - 1) / itemCountPerPage;
}

void Pages::setPageIndex(int index) {
    if (index >= 1 && index <= getPageCount()) pageIndex = index;
}

void Pages::callAll(const std::vector<PageSubscription>& list) {
    // Iterating the member itself could leave the loop with invalid iterators when a callback
    // changes the list.
    const auto pass = list;  // a callback may subscribe or unsubscribe
    for (const auto& s : pass)
        if (s.callback) s.callback();
}

void Pages::decreasePageIndex() {
    if (pageIndex <= 1) return;
    // The index moves first, so the callbacks already read the new page.
    --pageIndex;
    notifyChange();
    callAll(previousPageSubscriptions);
}

void Pages::increasePageIndex() {
    if (pageIndex >= getPageCount()) return;
    ++pageIndex;
    notifyChange();
    callAll(nextPageSubscriptions);
}

Pages::Item Pages::getPageItem(int page, int itemIndex) const {
    if (page < 1 || page > getPageCount() || itemIndex < 1 || itemIndex > itemCountPerPage) return nullptr;
    // At 3 per page, slot 1 of page 2 is position 3. The last page may be partly filled, hence the
    // size check below.
    const std::size_t position = static_cast<std::size_t>((page - 1) * itemCountPerPage + itemIndex - 1);
    return position < items.size() ? items[position] : nullptr;
}

bool Pages::hasItemsOnCurrentPage() const { return getPageItem(pageIndex, 1) != nullptr; }

void Pages::subscribeGotoPreviousPage(PageCallback callback, const void* object) {
    previousPageSubscriptions.push_back({std::move(callback), object});
}

void Pages::subscribeGotoNextPage(PageCallback callback, const void* object) {
    nextPageSubscriptions.push_back({std::move(callback), object});
}

void Pages::unsubscribe(const void* object) {
    std::erase_if(previousPageSubscriptions, [object](const auto& s) { return s.object == object; });
    std::erase_if(nextPageSubscriptions, [object](const auto& s) { return s.object == object; });
    _unsubscribe(object, subscriptions);
}

}  // namespace game::model
