/*
 * Fills a scrolling list with the entries of one category, choosing a view class by the group each
 * entry comes in. Each call replaces the former content. The list is made in create, and
 * showCategory relies on it.
 */
#include "game/view/component/achievements/overview/Page.h"

#include "game/view/component/achievements/overview/achievement/Finished.h"
#include "game/view/component/achievements/overview/achievement/Ongoing.h"
#include "game/view/component/achievements/overview/achievement/Unfetched.h"

namespace game::view::component::achievements::overview {

std::shared_ptr<Page> Page::create() {
    auto page = std::make_shared<Page>();
    page->list_ = page::List::create();
    page->insert(page->list_);
    return page;
}

void Page::clear() {
    if (list_) list_->clear();
}

void Page::showCategory(const Entries& unfetched, const Entries& finished, const Entries& ongoing) {
    clear();
    double y = 0;
    auto add = [&](const platform::DisplayObjectPtr& entry) {
        entry->y = y;
        // Entries differ in height, so each top follows from the measured heights before it: 160
        // and then 200 points put the first three at 0, 180 and 400.
        y += entry->contentBounds().height() + ENTRY_GAP;
        list_->add(entry);
    };
    for (const auto& e : unfetched) add(achievement::Unfetched::create(e));
    for (const auto& e : finished) add(achievement::Finished::create(e));
    for (const auto& e : ongoing) add(achievement::Ongoing::create(e));
    // Starts the new category at its top, wherever the previous one was scrolled to.
    list_->scrollToPosition(0);
}

}  // namespace game::view::component::achievements::overview
