/*
 * Shows a hero in a list row, opens the hero detail on a hold and animates the item when its
 * selection changes. setSelected moves and scales the item in one transition and keeps the place
 * it started from, so that deselecting can bring it back there. The glow is created on selecting
 * and removed on deselecting.
 */
#include "game/view/element/scrollListVertical/HeroItem.h"

#include "game/view/element/card/Support.h"
#include "game/view/element/character/Compact.h"
#include "platform/runtime/Runtime.h"

namespace game::view::element::scrollListVertical {

std::shared_ptr<HeroItem> HeroItem::create(const std::shared_ptr<model::Hero>& hero, TapFunction onTap) {
    auto i = platform::makeDisplayObject<HeroItem>(hero, std::move(onTap));
    i->build();
    return i;
}

HeroItem::HeroItem(const std::shared_ptr<model::Hero>& hero, TapFunction onTap) : Abstract(WIDTH, HEIGHT, hero, std::move(onTap)) {}

platform::DisplayObjectPtr HeroItem::createItem(const Model&) { return character::Compact::create("hero", hero()); }

void HeroItem::loadResources() {
    Abstract::loadResources();
    // The base load makes a new stack each time, so the view's offset has to be set again after
    // it.
    if (!stack) return;
    stack->x = VIEW_X;
    stack->y = VIEW_Y;
}

bool HeroItem::onHold(const core::TouchEvent&) {
    if (!shouldInteract()) return false;
    const auto centre = screenCentre();
    card::showGameOverlay("character.Detail", {{"model", card::modelRef(model)}, {"startX", centre.x}, {"startY", centre.y}},
                          true, 0);
    return true;
}

void HeroItem::setSelected(bool isSelected) {
    auto& transitions = platform::runtime().transitions();
    if (isSelected) {
        // Selecting twice would otherwise insert a second glow and lose hold of the first.
        if (selected) return;
        selected = true;
        // Taken at the first selection only. An item selected again while it is still shrinking
        // would otherwise record a place halfway along.
        if (!positionBeforeSelected) positionBeforeSelected = platform::Point{x, y};
        const auto base = *positionBeforeSelected;
        platform::TransitionParams p;
        // The item grows from its top-left corner, so it is moved back by half of the growth to
        // keep its centre still: 0.1 * 210 / 2 = 10.5 to the left and 0.1 * 259 / 2 = 12.95 up.
        p.properties = {{"xScale", SELECTED_SCALE},
                        {"yScale", SELECTED_SCALE},
                        {"x", base.x - (SELECTED_SCALE - 1) * WIDTH / 2},
                        {"y", base.y - (SELECTED_SCALE - 1) * HEIGHT / 2}};
        p.time = GROW_MS;
        // A shrink still running would pull at the same four properties.
        transitions.cancelTarget(this);
        transitions.to(std::static_pointer_cast<platform::DisplayObject>(shared_from_this()), std::move(p));
        glow = effect::Sprite::create("vsResult.winLoop", {{"count", 26}, {"time", 800}, {"loopCount", 0}, {"blendMode", "add"}},
                                      0.83, "jpg");
        // The sprite counts from its centre; the glow's top-left corner stands at the offset.
        glow->x = -0.125 * WIDTH + glow->frameWidth() / 2;
        // The glow's corner comes to stand 26.25 points left of the item's and about 42.7 above
        // it.
        glow->y = -0.165 * HEIGHT + glow->frameHeight() / 2;
        // Index 1 puts the glow behind the hero's view.
        insert(1, glow);
        glow->run(nullptr, false);
        return;
    }
    if (glow) glow->removeSelf();
    glow = nullptr;
    // An item that was not selected has no growth to undo, so its position is left alone.
    if (!selected) return;
    selected = false;
    const auto base = positionBeforeSelected.value_or(platform::Point{x, y});
    platform::TransitionParams p;
    p.properties = {{"xScale", 1}, {"yScale", 1}, {"x", base.x}, {"y", base.y}};
    p.time = SHRINK_MS;
    // Stops a growth that is still running; the item then shrinks from the size it has reached.
    transitions.cancelTarget(this);
    transitions.to(std::static_pointer_cast<platform::DisplayObject>(shared_from_this()), std::move(p));
}

}  // namespace game::view::element::scrollListVertical
