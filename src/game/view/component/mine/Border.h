#pragma once
// One tile of the ring of border tiles around the mine's fields; it swallows taps.
#include <memory>

#include "platform/display/Group.h"

namespace game::view::component::mine {

class Border : public platform::Group {
public:
    // (x, y): the column and row in border coordinates.
    static std::shared_ptr<Border> create(int x, int y, double tileWidth, double tileHeight);
    // The tile's top-left corner in the map (before the picture's 10-point shift).
    static std::pair<double, double> positionOf(int x, int y);
    const char* typeName() const override { return "game.view.component.mine.Border"; }
};

}  // namespace game::view::component::mine
