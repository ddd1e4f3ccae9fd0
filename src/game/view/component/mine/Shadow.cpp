/*
 * Draws the fog picture into a half-resolution snapshot and erases brushes from it; callers pass
 * content coordinates, and after removeSelf a reveal does nothing.
 */
#include "game/view/component/mine/Shadow.h"

#include <algorithm>
#include <cmath>

#include "core/AssetLoader.h"

namespace game::view::component::mine {

Shadow::Shadow(double width, double height) {
    options.width = std::floor(width * RESOLUTION);
    options.height = std::floor(height * RESOLUTION);
    canvas = platform::Snapshot::create(options.width, options.height);
    canvas->xScale = canvas->yScale = 1 / RESOLUTION;
    blackOut = core::AssetLoader::instance().newImageRect(FOG, options.width, options.height);
    canvas->group()->insert(blackOut);
}

// At scale 1 the brush is 360 * 0.5 = 180 pixels wide, so (1000, 600) puts its corner at (410,
// 210). For x = 100 the corner would be -40 and is held at 0, which shifts the cleared spot
// inward.
void Shadow::reveal(double x, double y, double scale) {
    if (!canvas || canvas->isRemoved()) return;
    const double size = BRUSH_SIZE * scale * RESOLUTION;
    const double left = std::max(0.0, x * RESOLUTION - size / 2), top = std::max(0.0, y * RESOLUTION - size / 2);
    auto brush = core::AssetLoader::instance().newImageRect(BRUSH, size, size);
    brush->blendMode = platform::BlendMode::DstOut;
    brush->x = left;
    brush->y = top;
    canvas->canvas()->insert(brush);
    canvas->invalidateCanvas();
    lastBrush_ = {left, top};
    ++reveals_;
}

void Shadow::removeSelf() {
    if (canvas) canvas->removeSelf();
    canvas = nullptr;
    blackOut = nullptr;
}

}  // namespace game::view::component::mine
