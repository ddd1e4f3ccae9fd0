#pragma once
// The paged, filtered item list behind a paged selection screen. It is an observable whose value is
// the model itself: every change of the items or of the page index sets that value again, so each
// subscriber gets the model 10 ms later. Pages and item slots count from 1.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/Observable.h"
#include "core/ObservableArray.h"
#include "core/application/Model.h"

namespace game::model {

class Pages : public core::Observable<Pages*> {
public:
    using Item = core::application::ModelPtr;
    using ItemList = core::ObservableArray<Item>;

    // Decides which items get a place in the pages.
    class FilterDelegate {
    public:
        virtual ~FilterDelegate() = default;
        virtual bool isItemVisible(const Item& item) const = 0;
    };

    // The item list is only held (its owner refills the pages when it changes). The delegate is held
    // weakly: once it is gone no item is visible.
    Pages(std::shared_ptr<ItemList> itemModelList, int itemCountPerPage, std::weak_ptr<const FilterDelegate> filterDelegate);
    Pages(const Pages&) = delete;
    Pages& operator=(const Pages&) = delete;

    const std::shared_ptr<ItemList>& getItemModelList() const { return itemsModel; }
    int getItemCountPerPage() const { return itemCountPerPage; }

    void addItems(const std::vector<Item>& newItems);
    // Keeps the item only when the delegate shows it; appends it, or inserts it at `index` (from 1).
    void addItem(const Item& item, std::optional<int> index = std::nullopt);
    void deleteAllItems();
    int getItemCount() const { return static_cast<int>(items.size()); }

    int getPageCount() const;
    int getPageIndex() const { return pageIndex; }
    // Takes an index from 1 to the page count and ignores any other; sends no notice.
    void setPageIndex(int index);
    void decreasePageIndex();
    void increasePageIndex();

    // The item of slot `itemIndex` (from 1) of page `pageIndex`; null outside the pages or for an
    // empty slot.
    Item getPageItem(int pageIndex, int itemIndex) const;
    bool hasItemsOnCurrentPage() const;

    using PageCallback = std::function<void()>;
    void subscribeGotoPreviousPage(PageCallback callback, const void* object);
    void subscribeGotoNextPage(PageCallback callback, const void* object);
    // Drops the object's value, previous-page and next-page callbacks and its pending notices.
    void unsubscribe(const void* object = nullptr) override;

private:
    struct PageSubscription {
        PageCallback callback;
        const void* object = nullptr;
    };
    void notifyChange() { set(this); }
    static void callAll(const std::vector<PageSubscription>& list);

    std::vector<Item> items;
    std::shared_ptr<ItemList> itemsModel;
    int itemCountPerPage;
    int pageIndex = 1;
    std::weak_ptr<const FilterDelegate> filterDelegate;
    std::vector<PageSubscription> previousPageSubscriptions;
    std::vector<PageSubscription> nextPageSubscriptions;
};

}  // namespace game::model
