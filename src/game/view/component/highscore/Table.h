#pragma once
// The highscore table: a vertical scroll view over the rows of the highscore model, each placed by
// its rank (62 points a rank), the player's own rank highlighted. It shows the rows of the model's
// latest change only, and stops following the model when removed.
#include <map>
#include <memory>

#include "core/widget/ScrollListScroller.h"
#include "game/model/Highscore.h"
#include "game/view/component/highscore/Row.h"

namespace game::view::component::highscore {

class Table : public core::widget::ScrollListScroller {
public:
    static constexpr double Y = 100, HEIGHT_MARGIN = 210, PADDING = 10, ROW_SPACING = 10;

    static std::shared_ptr<Table> create(std::shared_ptr<model::Highscore> model);
    Table(std::shared_ptr<model::Highscore> model, double width, double height);

    // Replaces the shown rows by views of these records.
    void addRows(const core::Slots<std::shared_ptr<model::highscore::Row>>& records);
    void finalize();

    const std::map<int, std::shared_ptr<Row>>& getRows() const { return rows; }
    double scrollContentHeight() const override;

    const char* typeName() const override { return "game.view.component.highscore.Table"; }

protected:
    void onRemove() override;

private:
    void follow();
    void clearRows();

    std::shared_ptr<model::Highscore> model;
    std::map<int, std::shared_ptr<Row>> rows;
    double contentBottom = 0;
    bool following = false;
};

}  // namespace game::view::component::highscore
