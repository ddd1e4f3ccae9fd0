#pragma once
// A hero in a collection list: the compact hero view; a hold opens the hero detail over the open
// overlays; selected, the item grows to 1.1 with a glow behind it.
#include <memory>
#include <optional>

#include "game/model/Hero.h"
#include "game/view/effect/Sprite.h"
#include "game/view/element/scrollListVertical/Abstract.h"

namespace game::view::element::scrollListVertical {

class HeroItem : public Abstract {
public:
    static constexpr double WIDTH = 210, HEIGHT = 259, VIEW_X = 20, VIEW_Y = 20;
    static constexpr double SELECTED_SCALE = 1.1, GROW_MS = 200, SHRINK_MS = 100;

    static std::shared_ptr<HeroItem> create(const std::shared_ptr<model::Hero>& hero, TapFunction onTap = {});
    HeroItem(const std::shared_ptr<model::Hero>& hero, TapFunction onTap);

    std::shared_ptr<model::Hero> hero() const { return std::static_pointer_cast<model::Hero>(model); }
    void setSelected(bool isSelected);
    bool isSelected() const { return selected; }
    std::shared_ptr<effect::Sprite> glow;
    // Where the item stood before it grew.
    std::optional<platform::Point> positionBeforeSelected;
    const char* typeName() const override { return "game.view.element.scrollListVertical.HeroItem"; }

protected:
    bool onHold(const core::TouchEvent& event) override;
    platform::DisplayObjectPtr createItem(const Model& model) override;
    void loadResources() override;

private:
    bool selected = false;
};

}  // namespace game::view::element::scrollListVertical
