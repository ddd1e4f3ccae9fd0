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
    // The hero grid above, the selected hero's details (its spells in a row) below it.
    static constexpr double LIST_WIDTH = 925, LIST_HEIGHT = 330, LIST_Y = 15;
    static constexpr double CONTINUE_BOTTOM = 20, DETAILS_TOP = LIST_Y + LIST_HEIGHT + 10, DETAILS_FADE_MS = 300;
    static constexpr int ITEMS_PER_ROW = 4;
    // The list scrolls only with more heroes than this.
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
};

}  // namespace game::view::scene::scrollListVertical
