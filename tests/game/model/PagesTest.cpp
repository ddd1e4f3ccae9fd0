/*
 * Checks how a list of items is split into pages of a fixed size, which items a filter lets in,
 * and when subscribers hear of changes. Pages and the slots on them count from 1. The fixture runs
 * on a manual clock, so a delayed notice comes due when a test advances the time. Data notices
 * arrive ten milliseconds after a change, while the callbacks for page moves run during the call
 * itself.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/model/Pages.h"
#include "platform/runtime/Runtime.h"

namespace {

using game::model::Pages;

struct Thing : core::application::Model {
    explicit Thing(int n) : n(n) {}
    int n;
};

// Shows the things with an even number, or all of them.
struct Filter : Pages::FilterDelegate {
    bool evenOnly = false;
    bool isItemVisible(const Pages::Item& item) const override {
        // The cast is unchecked, so it holds just because these tests put nothing but Thing
        // objects into a Pages.
        return !evenOnly || std::static_pointer_cast<Thing>(item)->n % 2 == 0;
    }
};

class PagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::RuntimeOptions o;
        o.manualClock = true;
        rt = std::make_unique<platform::Runtime>(o);
        // The fixture must own the filter: Pages does not keep its delegate alive, as the orphan
        // case below shows.
        filter = std::make_shared<Filter>();
    }
    std::vector<Pages::Item> things(int count, int first = 1) {
        std::vector<Pages::Item> out;
        for (int i = 0; i < count; ++i) out.push_back(std::make_shared<Thing>(first + i));
        return out;
    }
    // Returns 0 for a missing item, which cannot be mistaken for a real one because the things are
    // numbered from 1.
    static int number(const Pages::Item& item) { return item ? std::static_pointer_cast<Thing>(item)->n : 0; }

    std::unique_ptr<platform::Runtime> rt;
    std::shared_ptr<Filter> filter;
};

TEST_F(PagesTest, PagesOfAFixedSize) {
    Pages pages(nullptr, 3, filter);
    EXPECT_EQ(pages.getPageCount(), 0);
    pages.setPageIndex(1);
    EXPECT_EQ(pages.getPageIndex(), 1) << "no pages: the index stays";
    EXPECT_FALSE(pages.hasItemsOnCurrentPage());

    pages.addItems(things(7));
    EXPECT_EQ(pages.getPageCount(), 3);
    struct Case {
        int page, slot, expected;  // 0: nothing
    };
    // Seven items in threes fill pages of 3, 3 and 1. Page 2, slot 3 is item (2 - 1) * 3 + 3 = 6,
    // and page 3, slot 2 would be an eighth item. Page or slot numbers out of range give null.
    for (const Case c : {Case{1, 1, 1}, Case{2, 3, 6}, Case{3, 1, 7}, Case{3, 2, 0}, Case{0, 1, 0}, Case{4, 1, 0},
                         Case{1, 4, 0}, Case{1, 0, 0}}) {
        EXPECT_EQ(number(pages.getPageItem(c.page, c.slot)), c.expected) << "page " << c.page << " slot " << c.slot;
    }
    // With pages present, an index outside 1 to 3 is ignored and the old one stays; it is not
    // moved to the nearest page.
    pages.setPageIndex(4);
    EXPECT_EQ(pages.getPageIndex(), 1);
    pages.setPageIndex(0);
    EXPECT_EQ(pages.getPageIndex(), 1);
    pages.setPageIndex(3);
    EXPECT_EQ(pages.getPageIndex(), 3);
    pages.increasePageIndex();
    EXPECT_EQ(pages.getPageIndex(), 3) << "no page after the last";
    pages.deleteAllItems();
    EXPECT_EQ(pages.getPageIndex(), 3) << "emptying keeps the index";
    EXPECT_FALSE(pages.hasItemsOnCurrentPage());
}

TEST_F(PagesTest, FilterAndInsertion) {
    filter->evenOnly = true;
    Pages pages(nullptr, 2, filter);
    pages.addItems(things(6));  // 2, 4, 6
    // Position 1 puts the item in front of the others, so 8 comes before 2.
    pages.addItem(std::make_shared<Thing>(8), 1);
    pages.addItem(std::make_shared<Thing>(9), 1);  // hidden
    pages.addItem(std::make_shared<Thing>(10), 99);  // beyond the end: appended
    std::vector<int> order;
    for (int p = 1; p <= pages.getPageCount(); ++p)
        for (int s = 1; s <= 2; ++s)
            if (auto item = pages.getPageItem(p, s)) order.push_back(number(item));
    EXPECT_EQ(order, (std::vector<int>{8, 2, 4, 6, 10}));

    // A delegate that is gone shows nothing.
    Pages orphan(nullptr, 2, std::make_shared<Filter>());
    // The filter was a temporary that died with the line above, so the three things are refused
    // when they are added.
    orphan.addItems(things(3));
    EXPECT_EQ(orphan.getItemCount(), 0);
}

TEST_F(PagesTest, ChangesAreToldTenMillisecondsLater) {
    Pages pages(nullptr, 3, filter);
    int notices = 0;
    Pages* seen = nullptr;
    int key = 0;
    pages.subscribe([&](Pages* const& model, Pages* const&) {
        ++notices;
        seen = model;
    }, &key);
    EXPECT_EQ(notices, 1) << "once at once";
    EXPECT_EQ(seen, &pages);

    pages.addItems(things(4));  // four additions and one notice at the end
    rt->advance(9);
    EXPECT_EQ(notices, 1);
    rt->advance(1);
    // One call on subscribing, four for the added items and one for the end of addItems make 6.
    EXPECT_EQ(notices, 6);

    filter->evenOnly = true;
    pages.addItem(std::make_shared<Thing>(5));  // hidden: no notice
    pages.setPageIndex(2);                     // no notice
    rt->advance(20);
    EXPECT_EQ(notices, 6);

    pages.deleteAllItems();
    pages.unsubscribe(&key);  // drops the pending notice as well
    rt->advance(20);
    EXPECT_EQ(notices, 6);
}

TEST_F(PagesTest, PageMovesCallTheirSubscribersAtOnce) {
    Pages pages(nullptr, 2, filter);
    pages.addItems(things(5));  // 3 pages
    std::vector<std::string> calls;
    int a = 0, b = 0;
    pages.subscribeGotoNextPage([&] { calls.push_back("next a"); }, &a);
    pages.subscribeGotoNextPage([&] { calls.push_back("next b"); }, &b);
    pages.subscribeGotoPreviousPage([&] { calls.push_back("previous a"); }, &a);
    int notices = 0;
    // The last argument, false, leaves out the immediate first call, so the count starts at 0.
    pages.subscribe([&](Pages* const&, Pages* const&) { ++notices; }, &a, false);
    rt->advance(20);

    pages.decreasePageIndex();  // on page 1: nothing
    EXPECT_TRUE(calls.empty());
    pages.increasePageIndex();
    EXPECT_EQ(calls, (std::vector<std::string>{"next a", "next b"}));
    EXPECT_EQ(pages.getPageIndex(), 2);
    EXPECT_EQ(notices, 0) << "the data notice comes later";
    rt->advance(10);
    EXPECT_EQ(notices, 1);

    pages.decreasePageIndex();
    EXPECT_EQ(calls.back(), "previous a");

    // One key removes the subscriber from the next, previous and data notices together; the
    // callback under the other key stays.
    pages.unsubscribe(&a);
    calls.clear();
    pages.increasePageIndex();
    pages.decreasePageIndex();
    EXPECT_EQ(calls, (std::vector<std::string>{"next b"}));
    rt->advance(20);
    EXPECT_EQ(notices, 1);
}

}  // namespace
