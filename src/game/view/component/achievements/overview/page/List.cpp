/*
 * Fills and empties the scroller's inner group, so that entries move with the scrolling and are
 * cut by the mask set on the list itself.
 */
#include "game/view/component/achievements/overview/page/List.h"

namespace game::view::component::achievements::overview::page {

std::shared_ptr<List> List::create() {
    auto list = platform::makeDisplayObject<List>();
    list->build();
    list->setMask(MASK);
    return list;
}

void List::add(const platform::DisplayObjectPtr& entry) { scrollGroup()->insert(entry); }

void List::clear() {
    scrollGroup()->removeChildren();
}

// Returns a copy, so a caller may remove entries while walking through it.
std::vector<platform::DisplayObjectPtr> List::entries() const {
    std::vector<platform::DisplayObjectPtr> out;
    for (const auto& c : scrollGroup()->children()) out.push_back(c);
    return out;
}

}  // namespace game::view::component::achievements::overview::page
