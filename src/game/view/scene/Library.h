#pragma once
// The library ("library"): the owned heroes in a grid of four a row under the library layout with
// the orb bar; a hold on a hero opens its detail, a tap does nothing.
#include <memory>
#include <vector>

#include "core/animator/Animator.h"
#include "game/view/element/scrollListVertical/HeroItem.h"
#include "game/view/scene/scrollListVertical/Abstract.h"

namespace game::view::scene {

class Library : public scrollListVertical::Abstract {
public:
    static constexpr const char* SCENE_NAME = "library";
    static constexpr const char* LAYOUT = "game/config/animator/library/Library.json";
    static constexpr const char* MASK = "game/assets/img/ui/card/librarylistalpha.jpg";
    static constexpr const char* INFO_CLASS = "game.view.component.screenInfo.LibraryInfo";
    // The list ends above the navigation bar, as the card lists do.
    static constexpr double LIST_WIDTH = 925, LIST_HEIGHT = 510, LIST_Y = 115;
    static constexpr int ITEMS_PER_ROW = 4;
    // The list scrolls only with more heroes than this.
    static constexpr int LOCK_AT_MOST = 5;

    Library();

    std::vector<std::shared_ptr<element::scrollListVertical::HeroItem>> items;
    std::shared_ptr<core::animator::Animator> animator;

    platform::DisplayObjectPtr getOrbBar() const { return animator ? animator->getDisplayObject("orbBar") : nullptr; }
    platform::DisplayObjectPtr getInfoButton() { return foregroundLayer.getViewElement("game.view.element.screenInfo.InfoButton"); }

protected:
    void onCreate(const platform::SceneEvent& event) override;
};

}  // namespace game::view::scene
