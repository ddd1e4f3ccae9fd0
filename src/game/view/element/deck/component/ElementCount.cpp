/*
 * Walks a fixed list of elements and not the map, so the order on screen and in `numbers` stays
 * the same whatever the map holds.
 */
#include "game/view/element/deck/component/ElementCount.h"

namespace game::view::element::deck::component {

std::shared_ptr<ElementCount> ElementCount::create(const std::map<std::string, int>& elementCount) {
    auto e = platform::makeDisplayObject<ElementCount>();
    int i = 0;
    for (const char* element : {"fire", "air", "water", "earth"}) {
        // An element missing from the map shows 0. The x positions come out as 0, 35, 70 and 105.
        auto it = elementCount.find(element);
        core::widget::TextOptions o;
        o.width = BOX_WIDTH;
        o.height = BOX_HEIGHT;
        o.x = i++ * SPACING;
        o.y = 0;
        o.fontColor = "beige";
        o.fontSize = "text";
        o.horizontalAlign = "center";
        o.verticalAlign = "center";
        auto n = core::widget::Number::create(it == elementCount.end() ? 0 : it->second, o);
        e->numbers.push_back(n);
        e->insert(n);
    }
    return e;
}

}  // namespace game::view::element::deck::component
