#pragma once
// The page of one category in the achievements overview: the entries waiting for their reward,
// then the finished ones, then those in progress, 20 points apart in a scrolling list.
#include <memory>
#include <vector>

#include "game/model/Achievements.h"
#include "game/view/component/achievements/overview/page/List.h"
#include "platform/display/Group.h"

namespace game::view::component::achievements::overview {

class Page : public platform::Group {
public:
    static constexpr double ENTRY_GAP = 20;
    using Entries = std::vector<model::Achievements::Entry>;

    static std::shared_ptr<Page> create();

    void showCategory(const Entries& unfetched, const Entries& finished, const Entries& ongoing);
    void clear();
    const std::shared_ptr<page::List>& getList() const { return list_; }
    const char* typeName() const override { return "game.view.component.achievements.overview.Page"; }

private:
    std::shared_ptr<page::List> list_;
};

}  // namespace game::view::component::achievements::overview
