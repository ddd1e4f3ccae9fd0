#pragma once
// The character choice without a default world: a table (700 by 500, centred) with one row of 80
// points per character of the account model, scrolling when the rows are taller than the table,
// and a "Neuer Charakter" button that leads to "dev". A tap on a row logs that character in; from
// then on the rows and the button take no more taps, so one choice starts the game once.
#include <memory>
#include <vector>

#include "core/application/view/Scene.h"
#include "core/widget/Button.h"
#include "core/widget/ScrollListVertical.h"
#include "core/widget/scrollListVertical/Item.h"

namespace lobby::view::scene {

class Characters : public core::application::view::Scene {
public:
    static constexpr double TABLE_WIDTH = 700, TABLE_HEIGHT = 500, ROW_HEIGHT = 80;

    Characters() : Scene("lobby", "characters") {}

    // The rows in list order (each an item of the table holding its background, name and world).
    const std::vector<std::shared_ptr<core::widget::scrollListVertical::Item>>& getRows() const { return rows_; }
    const std::shared_ptr<core::widget::ScrollListVertical>& getTable() const { return table_; }
    const std::shared_ptr<core::widget::Button>& getCreateButton() const { return createButton_; }
    bool isLocked() const { return locked_; }

protected:
    void onCreate(const platform::SceneEvent& event) override;
    void onDestroy(const platform::SceneEvent& event) override;

private:
    void fill();
    void choose(std::size_t row);
    void lock();

    std::shared_ptr<core::widget::ScrollListVertical> table_;
    std::vector<std::shared_ptr<core::widget::scrollListVertical::Item>> rows_;
    std::shared_ptr<core::widget::Button> createButton_;
    std::weak_ptr<core::application::Model> account_;
    bool locked_ = false;
};

}  // namespace lobby::view::scene
