#pragma once
// One row of the virtualised list: a horizontal stacking group of items.
#include <memory>
#include <vector>

#include "core/widget/Group.h"

namespace core::widget::scrollListVertical {

class Row : public core::widget::Group {
public:
    static std::shared_ptr<Row> create(const std::vector<platform::DisplayObjectPtr>& items, GroupPadding padding = {});

    Row() : core::widget::Group(true) {}

    // load() or unload() of each of its items that is a list item.
    void load();
    void unload();
    // The items in order, or in reverse order.
    std::vector<platform::DisplayObjectPtr> getItems(bool reverseOrder = false) const;

    const char* typeName() const override { return "core.widget.scrollListVertical.Row"; }

private:
    std::vector<platform::DisplayObjectPtr> items;
};

}  // namespace core::widget::scrollListVertical
