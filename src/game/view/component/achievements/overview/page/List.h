#pragma once
// The vertically scrolling list of the achievements page, without a background.
#include <memory>

#include "core/widget/ScrollListScroller.h"

namespace game::view::component::achievements::overview::page {

class List : public core::widget::ScrollListScroller {
public:
    // Standing at 120 points from the top, the list ends above the main navigation.
    static constexpr double WIDTH = 676, HEIGHT = 505;
    // Entries fade out at the top and the bottom edge instead of being cut.
    static constexpr const char* MASK = "game/assets/img/ui/achievements/overview/listalpha.jpg";

    static std::shared_ptr<List> create();
    List() : ScrollListScroller(WIDTH, HEIGHT) {}

    void add(const platform::DisplayObjectPtr& entry);
    void clear();
    // The entries, top first.
    std::vector<platform::DisplayObjectPtr> entries() const;
    const char* typeName() const override { return "game.view.component.achievements.overview.page.List"; }
};

}  // namespace game::view::component::achievements::overview::page
