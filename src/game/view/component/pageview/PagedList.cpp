/*
 * Shows one page of items at a time and keeps up to two neighbours beside it, one screen width to
 * each side. A swipe does not change the page by itself: releaseDecision asks the controller, the
 * model's notice reaches pageChange, and endPageChange shifts the three groups once the slide is
 * over. shownPageIndex therefore trails the model's index during a slide. isInTransition keeps
 * slides and rebuilds from overlapping; a page move that arrives meanwhile sets missedUpdate and
 * is settled by a full rebuild at the end. Timers and transitions share one tag, so removal can
 * cancel them together.
 */
#include "game/view/component/pageview/PagedList.h"

#include <algorithm>

#include "core/TaggedTimer.h"
#include "core/helper.h"
#include "platform/display/Display.h"
#include "platform/display/Shapes.h"
#include "platform/runtime/Runtime.h"

namespace game::view::component::pageview {

std::shared_ptr<PagedList> PagedList::create(std::weak_ptr<Controller> controller, std::shared_ptr<game::model::Pages> model) {
    auto list = platform::makeDisplayObject<PagedList>(std::move(controller), std::move(model));
    list->build();
    return list;
}

PagedList::PagedList(std::weak_ptr<Controller> controller, std::shared_ptr<game::model::Pages> model)
    : controller(std::move(controller)), model(std::move(model)), tag("pagedList." + core::helper::generateId()) {
    y = LIST_Y;
    extendTutorialData({{"currentPageItems", [this] { return core::helper::tutorialHelper::TutorialMember(currentPageItems); }}});
}

void PagedList::build() {
    addEventListener("touch", [this](const platform::DisplayEvent& e) { return touch(e); });
    subscribeModel();
}

void PagedList::subscribeModel() {
    std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
    model->subscribeGotoPreviousPage([this, weak] {
        if (auto self = weak.lock(); self && !isRemoved()) pageChange(Towards::Previous);
    }, this);
    model->subscribeGotoNextPage([this, weak] {
        if (auto self = weak.lock(); self && !isRemoved()) pageChange(Towards::Next);
    }, this);
}

double PagedList::contentWidth() const { return platform::Display::exists() ? platform::Display::current().contentWidth() : 1024; }
double PagedList::contentHeight() const {
    return platform::Display::exists() ? platform::Display::current().contentHeight() : platform::DESIGN_HEIGHT;
}

// Lays the items out from left to right, then lets spaceElements spread them. The index is not
// checked here: neighbours are requested even for page 0 and for the page after the last, and
// slots without an item then leave just the spacer.
std::shared_ptr<platform::Group> PagedList::buildPage(int q) {
    auto page = std::make_shared<platform::Group>();
    // The nearly invisible spacer is child 1 of the page; it spans the full screen width and
    // ensures that spaceElements finds a child even on a page without items.
    auto spacer = std::make_shared<platform::Rect>(contentWidth(), PAGE_HEIGHT);
    spacer->alpha = 0.01;
    page->insert(spacer);
    auto ctrl = controller.lock();
    if (!ctrl) return page;
    double insertX = 0;
    bool empty = true;
    const double h = contentHeight();
    for (int i = 1; i <= ctrl->getItemCountPerPage(); ++i) {
        const Item item = model->getPageItem(q, i);
        const double x = insertX + ITEM_PADDING;
        platform::DisplayObjectPtr made;
        if (item) {
            empty = false;
            if (ctrl->isItemVisible(item)) {
                if (auto viewClass = ctrl->getItemViewClass(item)) made = viewClass(item);
                if (made) {
                    if (auto caption = ctrl->getButtonChooseText())
                        if (auto chooser = std::dynamic_pointer_cast<ChooseButtonView>(made)) {
                            std::weak_ptr<Controller> weakController = controller;
                            chooser->updateButton([weakController, item] {
                                if (auto c = weakController.lock()) c->onButtonChoose(item);
                            }, *caption);
                        }
                    ctrl->initItemView(made);
                }
            }
        } else if (!empty) {
            // Placeholders fill only slots after the first item, so a page with no items stays
            // blank.
            if (auto placeholderClass = ctrl->getItemPlaceholderClass()) made = placeholderClass(*ctrl);
        }
        // A hidden item makes no view and takes up no room. With 200-wide items the left edges are
        // 10, 220 and 430.
        if (made) {
            made->x = x;
            made->y = (h - 200 - made->height()) / 2;
            page->insert(made);
            insertX = x + made->width();
        }
    }
    spaceElements(page);
    return page;
}

// Shares out the free width to the right of the last child. At a width of 1024, three items ending
// at 630 leave 394; with the spacer there are 4 children, so the spacing is 98.5 and the items
// move by 98.5, 197 and 295.5. A stored spacing gives way only to a smaller positive one, so a
// crowded page tightens the pages built after it, while those already built stay as they are. A
// page with just the spacer yields 0 and moves nothing.
void PagedList::spaceElements(const std::shared_ptr<platform::Group>& page) {
    const auto last = page->child(page->numChildren());
    const double spare = contentWidth() - (last->x + last->width());
    const double candidate = spare / page->numChildren();
    if (spaceBetweenElements == 0 || (candidate > 0 && candidate < spaceBetweenElements)) spaceBetweenElements = candidate;
    for (int k = 1; k < page->numChildren(); ++k) page->child(k + 1)->x += k * spaceBetweenElements;
}

void PagedList::removePages() {
    for (auto* page : {&previousPageItems, &currentPageItems, &nextPageItems}) {
        if (*page) (*page)->removeSelf();
        page->reset();
    }
}

void PagedList::buildNeighbours() {
    const double w = contentWidth();
    if (previousPageItems) previousPageItems->removeSelf();
    if (nextPageItems) nextPageItems->removeSelf();
    previousPageItems = buildPage(shownPageIndex - 1);
    previousPageItems->x = -w;
    insert(previousPageItems);
    nextPageItems = buildPage(shownPageIndex + 1);
    nextPageItems->x = w;
    insert(nextPageItems);
}

void PagedList::updateViewedData(const std::shared_ptr<game::model::Pages>& newModel) {
    if (isInTransition) {
        missedUpdate = true;
        return;
    }
    if (newModel && newModel != model) {
        model->unsubscribe(this);
        model = newModel;
        subscribeModel();
    }
    // Both flags guard the rebuild: rebuilding makes pageChange ignore moves the model reports
    // while its index is lowered below, and isInTransition turns away a nested call of this
    // method.
    isInTransition = true;
    rebuilding = true;
    removePages();
    // A page emptied by a change of the items gives way to the last page that still has items.
    while (!model->hasItemsOnCurrentPage() && model->getPageIndex() > 1) model->decreasePageIndex();
    shownPageIndex = model->getPageIndex();
    currentPageItems = buildPage(shownPageIndex);
    currentPageItems->x = 0;
    insert(currentPageItems);
    if (doLoadCachedPages) buildNeighbours();
    rebuilding = false;
    isInTransition = false;
    missedUpdate = false;
}

void PagedList::loadCachedPages(double timeout) {
    if (loadCachedPagesTimer) core::timer().cancel(*loadCachedPagesTimer);
    loadCachedPagesTimer.reset();
    if (doLoadCachedPages) return;
    std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
    loadCachedPagesTimer = core::timer().performWithDelay(timeout, [this, weak](const platform::TimerEvent&) {
        auto self = weak.lock();
        if (!self || isRemoved()) return;
        loadCachedPagesTimer.reset();
        doLoadCachedPages = true;
        // During a page change the neighbours are built when it ends.
        if (!isInTransition) {
            if (!currentPageItems) shownPageIndex = model->getPageIndex();
            buildNeighbours();
        }
    }, tag);
}

void PagedList::unloadCachedPages() {
    doLoadCachedPages = false;
    for (auto* page : {&previousPageItems, &nextPageItems}) {
        if (*page) (*page)->removeSelf();
        page->reset();
    }
    if (loadCachedPagesTimer) core::timer().cancel(*loadCachedPagesTimer);
    loadCachedPagesTimer.reset();
}

bool PagedList::touch(const platform::DisplayEvent& event) {
    const double w = contentWidth();
    if (event.phase == "began") {
        touchStartPointX = lastTouchX = event.x;
        lastTouchBeginTime = platform::Runtime::current().nowMs();
        if (platform::Display::exists()) platform::Display::current().input().setFocus(shared_from_this(), event.id);
        isFocus = true;
        // A load still waiting is brought forward, so that the neighbours can be there when the
        // finger starts to drag.
        if (loadCachedPagesTimer) loadCachedPages(0);
        return true;
    }
    if (!isFocus) return false;
    if (event.phase == "moved") {
        lastTouchX = event.x;
        if (isInTransition) return true;  // a page change moves the pages now
        const double dx = event.x - touchStartPointX;
        if (previousPageItems) previousPageItems->x = -w + dx;
        if (currentPageItems) currentPageItems->x = dx;
        if (nextPageItems) nextPageItems->x = w + dx;
        return true;
    }
    if (event.phase == "ended" || event.phase == "cancelled") {
        releaseDecision(event.x);
        if (platform::Display::exists()) platform::Display::current().input().setFocus(nullptr, event.id);
        isFocus = false;
        return true;
    }
    return false;
}

// A quick flick needs more than 50 points in under 200 ms, a slow drag more than half the width.
// At a width of 1024, -60 after 150 ms means next, -60 after 300 ms springs back, and -520 means
// next at any speed. At the first or last page, or when the controller is gone, a move that way
// springs back too.
void PagedList::releaseDecision(double releaseX) {
    if (isInTransition) return;
    const double d = releaseX - touchStartPointX;
    const double t = platform::Runtime::current().nowMs() - lastTouchBeginTime;
    const double w = contentWidth();
    std::optional<Towards> towards;
    if (d > TAP_SENSITIVITY && t < SWITCH_PAGE_THRESHOLD_MS) towards = Towards::Previous;
    else if (d < -TAP_SENSITIVITY && t < SWITCH_PAGE_THRESHOLD_MS) towards = Towards::Next;
    else if (d > w / 2) towards = Towards::Previous;
    else if (d < -w / 2) towards = Towards::Next;
    auto ctrl = controller.lock();
    if (towards == Towards::Previous && model->getPageIndex() > 1 && ctrl) {
        ctrl->gotoPreviousPage();
    } else if (towards == Towards::Next && model->getPageIndex() < model->getPageCount() && ctrl) {
        ctrl->gotoNextPage();
    } else {
        springBack();
    }
}

void PagedList::slide(const std::shared_ptr<platform::Group>& page, double x, double time) {
    if (!page) return;
    platform::TransitionParams p;
    p.properties = {{"x", x}};
    p.time = time;
    p.transition = "inOutQuad";
    p.tag = tag;
    platform::Runtime::current().transitions().to(page, std::move(p));
}

void PagedList::springBack() {
    const double w = contentWidth();
    slide(previousPageItems, -w, SPRING_BACK_MS);
    slide(currentPageItems, 0, SPRING_BACK_MS);
    slide(nextPageItems, w, SPRING_BACK_MS);
}

void PagedList::pageChange(Towards towards) {
    if (rebuilding) return;
    if (isInTransition) {
        // The model has moved already: the list catches up when the running change ends.
        missedUpdate = true;
        return;
    }
    isInTransition = true;
    const double w = contentWidth();
    auto& transitions = platform::Runtime::current().transitions();
    // Stops a spring-back still running, which would otherwise move the same x as the slides
    // below. It cancels transitions only, so a waiting loadCachedPages timer with this tag goes
    // on.
    transitions.cancelTag(tag);
    const bool next = towards == Towards::Next;
    // These are references to the members, so the reset and the assignment below change the list's
    // own pages. The page on the far side goes first, since endPageChange puts the present page in
    // its place.
    auto& leaving = next ? previousPageItems : nextPageItems;
    auto& incoming = next ? nextPageItems : previousPageItems;
    if (leaving) leaving->removeSelf();
    leaving.reset();
    if (!incoming) {
        // The neighbour is not built yet (an arrow pressed early): build it now.
        incoming = buildPage(shownPageIndex + (next ? 1 : -1));
        // The new page joins the current one where the finger left it: with the current page at
        // -60 and a width of 1024, the next page starts at 964.
        incoming->x = currentPageItems ? currentPageItems->x + (next ? w : -w) : (next ? w : -w);
        insert(incoming);
    }
    slide(currentPageItems, next ? -w : w, PAGE_CHANGE_MS);
    slide(incoming, 0, PAGE_CHANGE_MS);
    std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
    core::timer().performWithDelay(PAGE_CHANGE_MS, [this, weak, towards](const platform::TimerEvent&) {
        auto self = weak.lock();
        if (!self || isRemoved()) return;
        endPageChange(towards);
    }, tag);
}

void PagedList::endPageChange(Towards towards) {
    const double w = contentWidth();
    const bool next = towards == Towards::Next;
    // Going from page 2 to 3, page 2 becomes the previous group, 3 the current one, and 4 is built
    // off screen. The group overwritten first was already removed in pageChange.
    if (next) {
        previousPageItems = currentPageItems;
        currentPageItems = nextPageItems;
        ++shownPageIndex;
        nextPageItems = buildPage(shownPageIndex + 1);
        nextPageItems->x = w;
        insert(nextPageItems);
    } else {
        nextPageItems = currentPageItems;
        currentPageItems = previousPageItems;
        --shownPageIndex;
        previousPageItems = buildPage(shownPageIndex - 1);
        previousPageItems->x = -w;
        insert(previousPageItems);
    }
    // Cleared before the catch-up below, since updateViewedData would otherwise just note a missed
    // update and return.
    isInTransition = false;
    if (isFocus) {
        // A finger still down follows from where it is now, not from where it began.
        touchStartPointX = lastTouchX;
        lastTouchBeginTime = platform::Runtime::current().nowMs();
    }
    // If the model went on to page 4 while the list slid from 2 to 3, the indexes differ and the
    // rebuild shows page 4 at once, without a second slide.
    if (missedUpdate || shownPageIndex != model->getPageIndex()) {
        // Back in step with the model after what came during the change.
        missedUpdate = false;
        updateViewedData(model);
    } else if (doLoadCachedPages && (!previousPageItems || !nextPageItems)) {
        buildNeighbours();
    }
}

// The model is shared and may outlive the list, so its subscriptions are dropped here. Timers and
// slides are cancelled only while the runtime exists.
void PagedList::finalize() {
    model->unsubscribe(this);
    if (platform::Runtime::exists()) {
        core::timer().cancel(tag);
        platform::Runtime::current().transitions().cancelTag(tag);
    }
    loadCachedPagesTimer.reset();
}

void PagedList::onRemove() {
    finalize();
    platform::Group::onRemove();
}

}  // namespace game::view::component::pageview
