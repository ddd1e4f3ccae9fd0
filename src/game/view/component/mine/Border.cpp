/*
 * Places a masked border picture on a staggered grid and answers its taps itself, so they are not
 * passed on.
 */
#include "game/view/component/mine/Border.h"

#include <cmath>

#include "game/view/component/mine/Tiles.h"

namespace game::view::component::mine {

// Odd rows shift right by half a column and rows are 63 points apart: (2, 3) gives 192 + 48 = 240
// and 189.
std::pair<double, double> Border::positionOf(int x, int y) {
    return {96.0 * x + (y % 2 == 1 ? 48 : 0), std::floor(y * 84 * 0.75)};
}

std::shared_ptr<Border> Border::create(int x, int y, double tileWidth, double tileHeight) {
    auto border = platform::makeDisplayObject<Border>();
    const auto [left, top] = positionOf(x, y);
    border->x = left;
    border->y = top;
    auto picture = maskedTile(BORDER_PICTURE, tileWidth, tileHeight);
    picture->x = -10;
    border->insert(picture);
    border->addEventListener("tap", [](const platform::DisplayEvent&) { return true; });
    return border;
}

}  // namespace game::view::component::mine
