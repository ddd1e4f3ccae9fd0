/*
 * Stacks items between optional spacers and keeps its own list of the items apart from the group's
 * children. load(), unload() and getItems() work on that list, so they don't meet the spacers.
 */
#include "core/widget/scrollListVertical/Row.h"

#include <algorithm>

#include "core/widget/scrollListVertical/Item.h"

namespace core::widget::scrollListVertical {

namespace {
std::shared_ptr<platform::Rect> spacer(double side) {
    auto r = std::make_shared<platform::Rect>(side, side);
    r->alpha = 0;
    return r;
}
}  // namespace

std::shared_ptr<Row> Row::create(const std::vector<platform::DisplayObjectPtr>& items, GroupPadding padding) {
    auto row = platform::makeDisplayObject<Row>();
    // Presence counts here, so a padding of 0 still adds a spacer, of zero size.
    if (padding.head) row->add(spacer(*padding.head));
    for (const auto& item : items) row->add(item);
    if (padding.tail) row->add(spacer(*padding.tail));
    row->items = items;
    return row;
}

void Row::load() {
    for (const auto& o : items)
        if (auto item = std::dynamic_pointer_cast<Item>(o)) item->load();
}

void Row::unload() {
    for (const auto& o : items)
        if (auto item = std::dynamic_pointer_cast<Item>(o)) item->unload();
}

std::vector<platform::DisplayObjectPtr> Row::getItems(bool reverseOrder) const {
    std::vector<platform::DisplayObjectPtr> out = items;
    // Reverses the copy; the row's own order stays.
    if (reverseOrder) std::reverse(out.begin(), out.end());
    return out;
}

}  // namespace core::widget::scrollListVertical
