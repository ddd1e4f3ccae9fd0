#pragma once
// A deck's card counts per element: four numbers for fire, air, water and earth, 35 points apart.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/widget/Number.h"
#include "platform/display/Group.h"

namespace game::view::element::deck::component {

class ElementCount : public platform::Group {
public:
    static constexpr double SPACING = 35, BOX_WIDTH = 25, BOX_HEIGHT = 17;
    static std::shared_ptr<ElementCount> create(const std::map<std::string, int>& elementCount);
    // The numbers in the order fire, air, water, earth.
    std::vector<std::shared_ptr<core::widget::Number>> numbers;
    const char* typeName() const override { return "deck.component.ElementCount"; }
};

}  // namespace game::view::element::deck::component
