#pragma once
// The filter panel of the card lists: element switches (all, fire, air, water, earth) and a mana
// button whose drop-down picks a cost 1 to 4 or all. Every change of the options refreshes the
// content.
#include <functional>
#include <memory>
#include <string>

#include "core/helper/tutorialHelper.h"
#include "game/view/component/pageview/card/filter/Mana.h"
#include "game/view/element/button/Round.h"
#include "game/view/element/switch/Group.h"
#include "platform/display/Group.h"

namespace game::view::component::pageview::card {

struct FilterOptions {
    std::string element = "all";  // "all" or an element
    int mana = 0;                 // 0 for all, else a cost 1 to 4
};

class Filter : public platform::Group, public core::helper::tutorialHelper::TutorialPublisher {
public:
    static constexpr double BUTTON_BORDER = 9;
    static constexpr double GROUP_Y = 100, MANA_GAP = 10, MANA_MENU_SCALE = 1.2;

    // `refresh` is the content's refreshWithReset().
    static std::shared_ptr<Filter> create(std::function<void()> refresh);
    explicit Filter(std::function<void()> refresh);

    FilterOptions filterOptions;
    // Applies a mana choice as its submenu item does.
    void applyMana(int value);

    std::shared_ptr<element::switches::Group> switchGroup;
    std::shared_ptr<element::button::Round> manaButton, manaOnButton;
    std::shared_ptr<filter::Mana> manaMenu;
    const char* typeName() const override { return "game.view.component.pageview.card.Filter"; }

private:
    void build();
    std::function<void()> refresh;
};

}  // namespace game::view::component::pageview::card
