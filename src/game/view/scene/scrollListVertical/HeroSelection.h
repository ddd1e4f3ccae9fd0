#pragma once
// The hero selection ("scrollListVertical.heroSelection"), the first step of a new deck: the owned
// heroes in a grid, the selected one enlarged with its details below the list, and continue,
// which hands the selected hero to the caller's onChoose.
#include <functional>
#include <memory>
#include <vector>

#include "game/model/Hero.h"
#include "game/view/element/button/Text.h"
#include "game/view/element/character/DetailsSimple.h"
#include "game/view/element/scrollListVertical/HeroItem.h"
#include "game/view/scene/scrollListVertical/Abstract.h"

namespace game::view::scene::scrollListVertical {

class HeroSelection : public Abstract {
public:
    using HeroItemPtr = std::shared_ptr<element::scrollListVertical::HeroItem>;
    using OnChoose = std::function<void(std::shared_ptr<model::Hero>)>;
    static constexpr const char* SCENE_NAME = "scrollListVertical.heroSelection";
    static constexpr const char* MASK = "game/assets/img/ui/card/cardlistalpha.jpg";
    // The hero grid above, the selected hero's details (its spells in a row) below it, their lower
    // edge DETAILS_BOTTOM above the bottom of the screen.
    static constexpr double LIST_WIDTH = 925, LIST_HEIGHT = 430, LIST_Y = 15;
    static constexpr double CONTINUE_BOTTOM = 20, DETAILS_BOTTOM = 120, DETAILS_FADE_MS = 300;
    // Room for the selected item's glow: left of the first column, below the last row.
    static constexpr core::widget::ScrollListPadding PADDING{.head = 10, .tail = 65, .left = 45};
    // The card list mask is 610 points high at the scale 0.85; squeezed to the list's height, so that
    // rows fade out at the list's ends.
    static constexpr double MASK_HEIGHT = 610, MASK_SCALE_Y = HERO_MASK_SCALE_Y * LIST_HEIGHT / MASK_HEIGHT;
    // Scrolling a selected item's glow into view.
    static constexpr double REVEAL_MS = 300;
    static constexpr int ITEMS_PER_ROW = 4;
    // With at most this many heroes the list is locked, as long as every row fits in it.
    static constexpr int LOCK_AT_MOST = 10;

    HeroSelection();

    std::vector<HeroItemPtr> items;
    HeroItemPtr selectedHeroItem, initialHeroItem;
    std::shared_ptr<element::character::DetailsSimple> selectedHeroDetails;
    std::shared_ptr<element::button::Text> continueButton;
    OnChoose onChoose;

    void selectHero(const std::shared_ptr<model::Hero>& hero);
    void pressContinue();

protected:
    void onCreate(const platform::SceneEvent& event) override;

private:
    void replaceDetails(const std::shared_ptr<model::Hero>& hero);
    // Scrolls the list so that the item's glow, once grown, lies wholly inside it.
    void revealSelected(const HeroItemPtr& item);
};

}  // namespace game::view::scene::scrollListVertical
