/*
 * Shows the model's ranked records as rows in a scroll view. A change of the model's rows reaches
 * addRows(), which drops the old views, builds new ones and places them by rank. contentBottom
 * grows along with them and is what the scroll view gets as its content height.
 */
#include "game/view/component/highscore/Table.h"

#include <algorithm>
#include <cmath>

#include "platform/display/Display.h"

namespace game::view::component::highscore {

std::shared_ptr<Table> Table::create(std::shared_ptr<model::Highscore> model) {
    const auto& display = platform::Display::current();
    auto table = platform::makeDisplayObject<Table>(std::move(model), display.contentWidth(), display.contentHeight() - HEIGHT_MARGIN);
    table->y = Y;
    table->build();
    // follow() takes a weak pointer to the table, which would be empty inside the constructor, so
    // it runs only once a shared pointer owns the table.
    table->follow();
    return table;
}

Table::Table(std::shared_ptr<model::Highscore> m, double width, double height)
    : ScrollListScroller(width, height), model(std::move(m)) {}

void Table::follow() {
    if (!model) return;
    following = true;
    std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
    model->rows.subscribe(
        [weak](const core::Slots<std::shared_ptr<model::highscore::Row>>& records, const auto&) {
            auto self = std::static_pointer_cast<Table>(weak.lock());
            if (self && !self->isRemoved()) self->addRows(records);
        },
        this);
}

void Table::clearRows() {
    for (auto& [rank, row] : rows) row->removeSelf();
    rows.clear();
    // Without this reset a shorter list would keep the scroll height of the longer one before it.
    contentBottom = 0;
}

void Table::addRows(const core::Slots<std::shared_ptr<model::highscore::Row>>& records) {
    clearRows();
    const double step = Row::HEIGHT + ROW_SPACING;
    for (const auto& [slot, record] : records) {
        if (!record) continue;
        auto row = Row::create(*record);
        const int rank = row->getRank();
        // Ranks below 1 have no place, and of two records with the same rank the first in slot
        // order stays.
        if (rank < 1 || rows.count(rank)) {
            row->removeSelf();
            continue;
        }
        row->x = std::round((viewWidth() - Row::WIDTH) / 2);
        // A step is 52 + 10 = 62, so rank 3 lies at 10 + 2 * 62 = 134. A missing rank leaves its
        // place blank.
        row->y = PADDING + (rank - 1) * step;
        scrollGroup()->insert(row);
        // The maximum is taken because records need not come in rank order.
        contentBottom = std::max(contentBottom, row->y + Row::HEIGHT + PADDING);
        rows[rank] = row;
    }
    if (model && model->ownRank.get() && std::isfinite(*model->ownRank.get())) {
        // Rounded just as Row::build() rounds ranks, so that the keys match.
        const auto own = rows.find(static_cast<int>(std::llround(*model->ownRank.get())));
        if (own != rows.end()) own->second->highlight();
    }
}

double Table::scrollContentHeight() const { return contentBottom; }

void Table::finalize() {
    if (model && following) model->rows.unsubscribe(this);
    following = false;
}

void Table::onRemove() {
    finalize();
    ScrollListScroller::onRemove();
}

}  // namespace game::view::component::highscore
