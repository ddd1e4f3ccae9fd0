/*
 * Drives a paged list of numbered items with injected touches and a hand-moved clock, and checks
 * which page is shown, where its groups stand and what is still pending. A touch ends in a call to
 * the screen, the screen moves the page index of the model, and the list and the dots follow the
 * model. An arrow is played by calling the screen directly. Because time passes only when a test
 * advances it, positions in the middle of a slide can be checked exactly.
 */
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/model/Pages.h"
#include "game/view/component/pageview/PageControl.h"
#include "game/view/component/pageview/PagedList.h"
#include "platform/display/Display.h"
#include "platform/display/Image.h"
#include "platform/display/Shapes.h"
#include "platform/runtime/Runtime.h"

namespace {

using game::model::Pages;
using game::view::component::pageview::PageControl;
using game::view::component::pageview::PagedList;

// Size of an item view. The expected spacing and positions are worked out from it and the 1024 by
// 768 display.
constexpr double VIEW_W = 150, VIEW_H = 200;

// An item that is nothing but its number, counted from 1, so a page's content can be compared as a
// list of numbers.
struct Thing : core::application::Model {
    explicit Thing(int n) : n(n) {}
    int n;
};

// A view that shows nothing of its item but keeps what the list hands it. The rectangle inside
// gives it its size, and the choose callback and caption are stored so that a test can press the
// button itself.
class ThingView : public platform::Group, public PagedList::ChooseButtonView {
public:
    explicit ThingView(Pages::Item item) : item(std::move(item)) {}
    static std::shared_ptr<ThingView> make(const Pages::Item& item) {
        auto v = platform::makeDisplayObject<ThingView>(item);
        v->insert(platform::Rect::create(VIEW_W, VIEW_H));
        return v;
    }
    void updateButton(std::function<void()> onPress, const std::string& text) override {
        press = std::move(onPress);
        caption = text;
    }
    int number() const { return std::static_pointer_cast<Thing>(item)->n; }
    Pages::Item item;
    std::function<void()> press;
    std::string caption;
};

// Plays the screen around the list: it supplies views, page size and texts, and records the page
// calls and choices it gets. With moveModel off it only records, so a test can look at the
// decision of a touch without a page change following it.
class Screen : public PagedList::Controller, public Pages::FilterDelegate {
public:
    int getItemCountPerPage() const override { return perPage; }
    bool isItemVisible(const Pages::Item&) const override { return true; }
    PagedList::ItemViewClass getItemViewClass(const Pages::Item&) const override {
        return [](const Pages::Item& item) { return ThingView::make(item); };
    }
    std::optional<std::string> getButtonChooseText() const override { return chooseText; }
    void onButtonChoose(const Pages::Item& item) override { chosen.push_back(std::static_pointer_cast<Thing>(item)->n); }
    PlaceholderClass getItemPlaceholderClass() const override {
        // An empty class tells the list to leave free slots empty.
        if (!placeholders) return {};
        return [](Controller&) -> platform::DisplayObjectPtr { return platform::Rect::create(VIEW_W, VIEW_H); };
    }
    void gotoPreviousPage() override {
        calls.push_back("previous");
        if (moveModel) model->decreasePageIndex();
    }
    void gotoNextPage() override {
        calls.push_back("next");
        if (moveModel) model->increasePageIndex();
    }

    int perPage = 4;
    bool placeholders = false;
    bool moveModel = true;
    std::optional<std::string> chooseText;
    std::vector<std::string> calls;
    std::vector<int> chosen;
    std::shared_ptr<Pages> model;
};

class PagedListTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::RuntimeOptions o;
        // Time stands still between calls to advance(), so durations are exact.
        o.manualClock = true;
        rt = std::make_unique<platform::Runtime>(o);
        display = std::make_unique<platform::Display>();  // 1024 x 768
        screen = std::make_shared<Screen>();
    }
    void TearDown() override {
        // The list is removed while display and runtime still exist, and the runtime goes last
        // because the display was built on top of it.
        if (list) list->removeSelf();
        list.reset();
        display.reset();
        rt.reset();
    }
    // Starts over with a new model whose items are 1 to itemCount, so page p begins at item (p -
    // 1) * perPage + 1. The screen doubles as the filter and lets everything through. The list
    // shows its first page on return, but the neighbouring pages are not built yet.
    void makeList(int itemCount, int perPage = 4) {
        screen->perPage = perPage;
        screen->model = std::make_shared<Pages>(nullptr, perPage, screen);
        std::vector<Pages::Item> items;
        for (int i = 1; i <= itemCount; ++i) items.push_back(std::make_shared<Thing>(i));
        screen->model->addItems(items);
        list = PagedList::create(screen, screen->model);
        list->updateViewedData(screen->model);
    }
    // The numbers of the items a page group shows, in order.
    static std::vector<int> shown(const std::shared_ptr<platform::Group>& page) {
        std::vector<int> out;
        if (!page) return out;
        // Spacer and placeholders are plain rectangles and are passed over, so only real items are
        // listed.
        for (const auto& c : page->children())
            if (auto v = std::dynamic_pointer_cast<ThingView>(c)) out.push_back(v->number());
        return out;
    }
    // The whole time passes before the single move, and the release follows at the same point and
    // moment. The list therefore sees exactly dx pixels in ms milliseconds.
    void swipe(double dx, double ms) {
        display->input().injectTouch("began", 500, 300);
        rt->advance(ms);
        display->input().injectTouch("moved", 500 + dx, 300);
        display->input().injectTouch("ended", 500 + dx, 300);
    }

    std::unique_ptr<platform::Runtime> rt;
    std::unique_ptr<platform::Display> display;
    std::shared_ptr<Screen> screen;
    std::shared_ptr<PagedList> list;
};

TEST_F(PagedListTest, ReleaseDecidesFromDistanceAndSpeed) {
    struct Case {
        const char* what;
        int itemCount, page;
        double dx, ms;
        const char* expected;  // "previous", "next" or "" (spring back)
    };
    // Quick is a matter of time, not of pixels per millisecond: 51 pixels in 150 ms turn the page,
    // 300 in 200 ms do not. A quick swipe has to pass 50 pixels, a slow drag 512, half the width,
    // so 50 just fails and 513 just passes. A direction without a page springs back at any
    // distance.
    const std::vector<Case> cases = {
        {"quick right swipe", 12, 2, 51, 150, "previous"},
        {"quick right swipe on page 1", 12, 1, 51, 150, ""},
        {"exactly the tap sensitivity", 12, 2, 50, 100, ""},
        {"quick left swipe", 12, 1, -51, 150, "next"},
        {"quick left swipe on the last page", 12, 3, -51, 150, ""},
        {"slow short drag", 12, 2, 300, 200, ""},
        {"slow drag past half the width", 12, 2, 513, 300, "previous"},
        {"slow left drag past half the width", 12, 2, -513, 300, "next"},
        {"no items, left", 0, 1, -600, 100, ""},
        {"no items, right", 0, 1, 600, 100, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        screen->calls.clear();
        screen->moveModel = false;
        makeList(c.itemCount);
        screen->model->setPageIndex(c.page);
        // Rebuilds the list on the page just set, so that the swipe starts from a resting page.
        list->updateViewedData(screen->model);
        swipe(c.dx, c.ms);
        if (*c.expected) {
            EXPECT_EQ(screen->calls, (std::vector<std::string>{c.expected}));
        } else {
            EXPECT_TRUE(screen->calls.empty());
            // No time has passed since the release, so the spring back has not moved the page yet.
            EXPECT_DOUBLE_EQ(list->currentPageItems->x, c.dx) << "followed the finger";
            rt->advance(200);
            EXPECT_DOUBLE_EQ(list->currentPageItems->x, 0) << "sprang back in 200 ms";
        }
        list->removeSelf();
        list.reset();
    }
}

TEST_F(PagedListTest, PageChangeSlidesAndKeepsThreePages) {
    makeList(10);  // pages of 4, 4, 2
    // The neighbours are built only once the given delay is over, hence the advance by the same
    // 100 ms.
    list->loadCachedPages(100);
    rt->advance(100);
    EXPECT_TRUE(shown(list->getPreviousPageItems()).empty()) << "page 0 is empty";
    EXPECT_EQ(shown(list->getNextPageItems()), (std::vector<int>{5, 6, 7, 8}));

    swipe(-100, 100);
    ASSERT_EQ(screen->calls, (std::vector<std::string>{"next"}));
    EXPECT_TRUE(list->getIsInTransition());
    rt->advance(200);
    // Halfway, the current group is still the outgoing page on its way left. Only at the end does
    // the incoming group take its place at 0, with the neighbours one display width to either
    // side.
    EXPECT_GT(list->currentPageItems->x, -1024);
    EXPECT_LT(list->currentPageItems->x, 0);
    rt->advance(200);
    EXPECT_FALSE(list->getIsInTransition());
    EXPECT_EQ(shown(list->currentPageItems), (std::vector<int>{5, 6, 7, 8}));
    EXPECT_DOUBLE_EQ(list->currentPageItems->x, 0);
    EXPECT_EQ(shown(list->getPreviousPageItems()), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_DOUBLE_EQ(list->getPreviousPageItems()->x, -1024);
    EXPECT_EQ(shown(list->getNextPageItems()), (std::vector<int>{9, 10}));
    EXPECT_DOUBLE_EQ(list->getNextPageItems()->x, 1024);

    swipe(100, 100);
    rt->advance(400);
    EXPECT_EQ(shown(list->currentPageItems), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(screen->model->getPageIndex(), 1);
}

TEST_F(PagedListTest, ArrowBeforeTheNeighboursExistSlidesInTheRightPage) {
    makeList(10);
    ASSERT_EQ(list->getNextPageItems(), nullptr);
    // The missing page has to be built on demand for the slide, and it must be page 2, not an
    // empty group.
    screen->gotoNextPage();  // an arrow, before the neighbours are built
    rt->advance(400);
    EXPECT_EQ(shown(list->currentPageItems), (std::vector<int>{5, 6, 7, 8}));
    EXPECT_DOUBLE_EQ(list->currentPageItems->x, 0);
    EXPECT_EQ(list->getShownPageIndex(), 2);
}

TEST_F(PagedListTest, PageMoveDuringAChangeIsCaughtUpWhenItEnds) {
    makeList(12);
    list->loadCachedPages(0);
    rt->advance(1);
    screen->gotoNextPage();
    rt->advance(100);
    screen->gotoNextPage();  // the model is on page 3 now; the list is still sliding to page 2
    EXPECT_EQ(screen->model->getPageIndex(), 3);
    // 100 + 300 ms is the length of one change. The list already shows page 3 then, so the
    // catch-up is made at once and not as a second slide.
    rt->advance(300);
    EXPECT_FALSE(list->getIsInTransition());
    EXPECT_EQ(list->getShownPageIndex(), 3);
    EXPECT_EQ(shown(list->currentPageItems), (std::vector<int>{9, 10, 11, 12}));
    EXPECT_EQ(shown(list->getPreviousPageItems()), (std::vector<int>{5, 6, 7, 8}));

    // A release during a page change changes nothing.
    screen->gotoPreviousPage();
    // The arrow call above was recorded too; clearing it leaves only what the swipe would add.
    screen->calls.clear();
    swipe(-100, 50);
    EXPECT_TRUE(screen->calls.empty());
    rt->advance(400);
    EXPECT_EQ(shown(list->currentPageItems), (std::vector<int>{5, 6, 7, 8}));
    EXPECT_DOUBLE_EQ(list->currentPageItems->x, 0);
}

TEST_F(PagedListTest, PagesShareTheSpacingOfTheFullestPage) {
    screen->chooseText = "Choose";
    makeList(6);  // four on page 1, two on page 2
    const auto page1 = list->currentPageItems;
    // Four views and the spacer, which is child 1; children count from 1, so view k is child k +
    // 1.
    ASSERT_EQ(page1->numChildren(), 5);
    // The spare width of page 1 spread over its four views and the spacer.
    const double spacing = (1024 - (3 * (10 + VIEW_W) + 10 + VIEW_W)) / 5.0;
    EXPECT_DOUBLE_EQ(list->getSpaceBetweenElements(), spacing);
    for (int k = 1; k <= 4; ++k) EXPECT_DOUBLE_EQ(page1->child(k + 1)->x, (k - 1) * (10 + VIEW_W) + 10 + k * spacing);
    EXPECT_DOUBLE_EQ(page1->child(2)->y, (768 - 200 - VIEW_H) / 2);
    EXPECT_EQ(list->getTutorialObject("currentPageItems").object, page1);

    // A choose button on each view calls the screen with its item.
    auto third = std::dynamic_pointer_cast<ThingView>(page1->child(4));
    ASSERT_TRUE(third && third->press);
    EXPECT_EQ(third->caption, "Choose");
    third->press();
    EXPECT_EQ(screen->chosen, (std::vector<int>{3}));

    screen->model->increasePageIndex();
    rt->advance(400);
    const auto page2 = list->currentPageItems;
    ASSERT_EQ(page2->numChildren(), 3);
    // Two views alone would have more room to share, but they keep the 76.8 of page 1 and so stand
    // in the same columns, at 86.8 and 323.6.
    EXPECT_DOUBLE_EQ(page2->child(2)->x, 10 + spacing) << "lined up from the left";
    EXPECT_DOUBLE_EQ(page2->child(3)->x, 10 + VIEW_W + 10 + 2 * spacing);

    // With a placeholder class the two empty slots are filled.
    screen->placeholders = true;
    // The placeholder class is taken up when a page is built, so the page has to be rebuilt:
    // spacer, two items and two placeholders make five.
    list->updateViewedData(screen->model);
    EXPECT_EQ(list->currentPageItems->numChildren(), 5);
    EXPECT_EQ(shown(list->currentPageItems), (std::vector<int>{5, 6}));
}

TEST_F(PagedListTest, RebuildOfAnEmptiedPageShowsThePageBefore) {
    makeList(6);
    screen->model->increasePageIndex();
    rt->advance(400);
    screen->model->deleteAllItems();
    std::vector<Pages::Item> fewer;
    for (int i = 1; i <= 3; ++i) fewer.push_back(std::make_shared<Thing>(i));
    screen->model->addItems(fewer);
    screen->calls.clear();
    // Page 2 no longer exists with three items. The rebuild has to step the model back to page 1
    // and show it directly, without a slide started by that very step.
    list->updateViewedData(screen->model);
    EXPECT_EQ(screen->model->getPageIndex(), 1);
    EXPECT_EQ(shown(list->currentPageItems), (std::vector<int>{1, 2, 3}));
    rt->advance(500);
    EXPECT_FALSE(list->getIsInTransition()) << "the model's own call back was ignored";
    EXPECT_EQ(shown(list->currentPageItems), (std::vector<int>{1, 2, 3}));
}

TEST_F(PagedListTest, AFilterThatRemovesPagesShowsTheNewLastPage) {
    struct Case {
        int left;        // items left of 16 (pages of 4) while page 4 is shown
        int page;        // the page shown after the rebuild
        std::vector<int> items;
    };
    for (const auto& c : {Case{13, 4, {13}}, Case{5, 2, {5}}, Case{3, 1, {1, 2, 3}}, Case{0, 1, {}}}) {
        SCOPED_TRACE(c.left);
        makeList(16);
        auto dots = PageControl::create(screen->model);
        for (int i = 0; i < 3; ++i) {
            screen->model->increasePageIndex();
            // Each change is given time to end, so the next step starts from a resting list.
            rt->advance(400);
        }
        ASSERT_EQ(screen->model->getPageIndex(), 4);
        screen->model->deleteAllItems();
        std::vector<Pages::Item> fewer;
        for (int i = 1; i <= c.left; ++i) fewer.push_back(std::make_shared<Thing>(i));
        screen->model->addItems(fewer);
        list->updateViewedData(screen->model);
        rt->advance(20);
        EXPECT_EQ(screen->model->getPageIndex(), c.page);
        EXPECT_EQ(list->getShownPageIndex(), c.page);
        EXPECT_EQ(shown(list->currentPageItems), c.items);
        // One dot per page, the shown page's active.
        const int pages = (c.left + 3) / 4;
        ASSERT_TRUE(dots->getControl());
        ASSERT_EQ(dots->getControl()->numChildren(), pages);
        for (int i = 1; i <= pages; ++i) {
            auto dot = std::static_pointer_cast<platform::Image>(dots->getControl()->child(i));
            EXPECT_EQ(dot->filePath(), i == c.page ? PageControl::DOT_ACTIVE : PageControl::DOT_INACTIVE) << i;
        }
        dots->removeSelf();
        list->removeSelf();
        list.reset();
    }
}

TEST_F(PagedListTest, AFingerDownDuringAPageChangeFollowsFromWhereItIsWhenTheChangeEnds) {
    makeList(12);
    list->loadCachedPages(0);
    rt->advance(40);
    display->input().injectTouch("began", 500, 300);
    screen->gotoNextPage();  // an arrow while the finger is down
    rt->advance(200);
    // Does not shift the pages, but is remembered as the finger's latest place.
    display->input().injectTouch("moved", 300, 300);  // during the change: the change moves the pages
    rt->advance(250);
    ASSERT_FALSE(list->getIsInTransition());
    EXPECT_DOUBLE_EQ(list->currentPageItems->x, 0);
    display->input().injectTouch("moved", 310, 300);
    // Measured from 300, where the finger was when the change ended: 310 - 300 = 10. Measured from
    // the first touch at 500 it would be -190 and the page would jump.
    EXPECT_DOUBLE_EQ(list->currentPageItems->x, 10);
    EXPECT_DOUBLE_EQ(list->getPreviousPageItems()->x, -1024 + 10);
    // A short release from there springs back to page 2.
    display->input().injectTouch("ended", 310, 300);
    rt->advance(300);
    EXPECT_EQ(screen->model->getPageIndex(), 2);
    EXPECT_DOUBLE_EQ(list->currentPageItems->x, 0);
}

TEST_F(PagedListTest, EarlyTouchBuildsTheNeighboursOnTheNextFrame) {
    makeList(10);
    list->loadCachedPages(100);
    rt->advance(20);
    display->input().injectTouch("began", 500, 300);
    // The touch comes 20 ms into the 100 ms delay and brings the building forward, but to the next
    // frame and not into the touch call itself.
    EXPECT_EQ(list->getNextPageItems(), nullptr);
    rt->advanceFrames(1);
    EXPECT_EQ(shown(list->getNextPageItems()), (std::vector<int>{5, 6, 7, 8}));
    display->input().injectTouch("ended", 500, 300);

    list->unloadCachedPages();
    EXPECT_EQ(list->getNextPageItems(), nullptr);
    EXPECT_EQ(list->getPreviousPageItems(), nullptr);
}

TEST_F(PagedListTest, RemovalDuringAChangeLeavesNothingPending) {
    makeList(10);
    screen->gotoNextPage();
    const auto incoming = list->getNextPageItems();
    list->removeSelf();
    rt->advance(500);
    // A finished change would have made the incoming group the current one, so finding it still as
    // next shows that the change was cut off.
    EXPECT_EQ(list->getNextPageItems(), incoming) << "the end of the change did not run";
    EXPECT_EQ(list->numChildren(), 0);
    EXPECT_EQ(rt->transitions().activeCount(), 0u);
    screen->model->decreasePageIndex();  // no longer subscribed
    EXPECT_EQ(list->getNextPageItems(), incoming);
}

TEST_F(PagedListTest, DotsFollowThePages) {
    makeList(10);
    auto dots = PageControl::create(screen->model);
    auto control = dots->getControl();
    ASSERT_TRUE(control);
    ASSERT_EQ(control->numChildren(), 3);
    // Asks for the control on each call, so it reads the dots as they are now even if they were
    // built anew since.
    auto path = [&](int i) { return std::static_pointer_cast<platform::Image>(dots->getControl()->child(i))->filePath(); };
    EXPECT_EQ(path(1), PageControl::DOT_ACTIVE);
    EXPECT_EQ(path(2), PageControl::DOT_INACTIVE);
    // Three dots, 20 apart, start at 0. The row is then shifted left by 25 from the middle of the
    // display.
    EXPECT_DOUBLE_EQ(control->child(3)->x, 40);
    EXPECT_DOUBLE_EQ(control->x, 512 - 25);
    EXPECT_DOUBLE_EQ(control->y, 768 - 125);

    screen->model->increasePageIndex();
    rt->advance(10);
    EXPECT_EQ(path(1), PageControl::DOT_INACTIVE);
    EXPECT_EQ(path(2), PageControl::DOT_ACTIVE);

    screen->model->deleteAllItems();
    rt->advance(10);
    EXPECT_EQ(dots->getControl()->numChildren(), 0);
    dots->removeSelf();
    screen->model->addItems({std::make_shared<Thing>(1)});
    rt->advance(10);  // unsubscribed: no rebuild of a removed control
    EXPECT_EQ(dots->getControl()->numChildren(), 0);
}

// The dot images the control names come with the client, at the size it draws them, and the
// current page's dot looks unlike the others.
TEST_F(PagedListTest, DotImagesAreShipped) {
    Uint32 centre[2] = {};
    const char* files[] = {PageControl::DOT_ACTIVE, PageControl::DOT_INACTIVE};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(files[i]);
        SDL_Surface* s = IMG_Load((std::string(ORV_RESOURCE_DIR) + "/" + files[i]).c_str());
        ASSERT_NE(s, nullptr) << IMG_GetError();
        EXPECT_EQ(s->w, PageControl::DOT_SIZE);
        EXPECT_EQ(s->h, PageControl::DOT_SIZE);
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
        ASSERT_NE(rgba, nullptr);
        // Takes the pixel in row 5, column 5, at 4 bytes a pixel. Rows are stepped by pitch, which
        // may be more than the width times 4. All four channels are copied into one number, so the
        // two dots can be compared at once.
        std::memcpy(&centre[i], static_cast<const Uint8*>(rgba->pixels) + 5 * rgba->pitch + 5 * 4, 4);
        // In this format the bytes lie in memory as red, green, blue, alpha, so the alpha is 3
        // bytes on.
        EXPECT_EQ(static_cast<const Uint8*>(rgba->pixels)[5 * rgba->pitch + 5 * 4 + 3], 255) << "opaque in the middle";
        SDL_FreeSurface(rgba);
        SDL_FreeSurface(s);
    }
    EXPECT_NE(centre[0], centre[1]);
}

}  // namespace
