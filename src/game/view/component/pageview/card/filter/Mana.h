#pragma once
// The mana filter's drop-down: the submenu drawn with the submenu images; an item's extra
// `spriteSuffix` picks its image variant.
#include <memory>

#include "game/view/element/Submenu.h"

namespace game::view::component::pageview::card::filter {

class Mana : public element::Submenu {
public:
    static constexpr double WIDTH = 156, HEADER_HEIGHT = 15, ITEM_HEIGHT = 45, FOOTER_HEIGHT = 25;
    static std::shared_ptr<Mana> create();

    platform::DisplayObjectPtr getMenuItem(const std::string& state, const element::submenu::Item& item) override;
    const char* typeName() const override { return "game.view.component.pageview.card.filter.Mana"; }

protected:
    platform::DisplayObjectPtr getHeader() override;
    platform::DisplayObjectPtr getFooter() override;
};

}  // namespace game::view::component::pageview::card::filter
