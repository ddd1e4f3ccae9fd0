/*
 * Replaces the stretched borders of the base box with rows of equal tiles. The base's create still
 * drives the building: it calls updateMinDimensions, which rounds each side up to whole steps, and
 * then the overridden makers, which count their tiles from the rounded size. The tiles therefore
 * fill the space between the corners without a gap or a cut tile.
 */
#include "game/view/element/box/RepeatBox.h"

#include <cmath>

#include "core/ClassRegistry.h"

namespace game::view::element::box {

ORV_REGISTER_CLASS("game.view.element.box.RepeatBox", platform::DisplayObject,
                   [](const nlohmann::json& options) { return RepeatBox::create(BoxOptions::fromJson(options)); });

std::shared_ptr<RepeatBox> RepeatBox::create(BoxOptions options) {
    auto box = platform::makeDisplayObject<RepeatBox>(std::move(options));
    box->resolve();
    box->Abstract::create();
    return box;
}

// The base version is not called, so its prefab names have no effect here: a record naming "dark"
// still gets the papyrus type, corners and steps.
void RepeatBox::checkBoxPrefab(BoxOptions& o) {
    BoxOptions papyrus;
    papyrus.cornerWidth = 87; papyrus.cornerHeight = 88;
    papyrus.stepWidth = 44; papyrus.stepHeight = 44;
    papyrus.type = "papyrusRepeat";
    if (o.boxPrefab && *o.boxPrefab == "papyrus") o.fillFrom(papyrus);
    BoxOptions defaults = papyrus;
    defaults.width = 100;
    defaults.height = 100;
    o.fillFrom(defaults);
    // Colour options play no part here; the base's fill values only keep the record complete.
    BoxOptions colour;
    colour.contentColor = "f9f3e9";
    colour.contentAlpha = 1;
    o.fillFrom(colour);
}

double RepeatBox::steppedSide(double side, double corner, double step) {
    // A side shorter than its two corners shrinks to no steps at all, and a step of 0 never
    // reaches the division below.
    if (side < 2 * corner || step <= 0) return 2 * corner;
    // A side of 300 with corners of 87 and a step of 44 leaves 126, which needs 3 steps, so the
    // result is 174 + 132 = 306.
    return 2 * corner + std::ceil((side - 2 * corner) / step) * step;
}

void RepeatBox::updateMinDimensions() {
    options.width = steppedSide(*options.width, *options.cornerWidth, *options.stepWidth);
    options.height = steppedSide(*options.height, *options.cornerHeight, *options.stepHeight);
}

platform::DisplayObjectPtr RepeatBox::tiles(const std::string& file, bool horizontal, double px, double py) {
    const double cw = *options.cornerWidth, ch = *options.cornerHeight;
    const double sw = *options.stepWidth, sh = *options.stepHeight;
    auto group = platform::Group::create();
    group->x = px;
    group->y = py;
    // Rounding guards against a quotient just below a whole number, which a bare cast would cut to
    // one tile too few. A width of 306 gives 132 / 44 = 3 tiles; a width of 174 gives 0 and an
    // empty group.
    const int count = static_cast<int>(std::lround(horizontal ? (*options.width - 2 * cw) / sw : (*options.height - 2 * ch) / sh));
    for (int i = 0; i < count; ++i) {
        auto tile = horizontal ? makeImage(file, sw, ch, i * sw, 0) : makeImage(file, cw, sh, 0, i * sh);
        group->insert(tile);
    }
    return group;
}

platform::DisplayObjectPtr RepeatBox::createBorderTop() { return tiles("border_top.png", true, *options.cornerWidth, 0); }

platform::DisplayObjectPtr RepeatBox::createBorderBottom() {
    return tiles("border_bottom.png", true, *options.cornerWidth, *options.height - *options.cornerHeight);
}

platform::DisplayObjectPtr RepeatBox::createBorderLeft() { return tiles("border_left.png", false, 0, *options.cornerHeight); }

platform::DisplayObjectPtr RepeatBox::createBorderRight() {
    return tiles("border_right.png", false, *options.width - *options.cornerWidth, *options.cornerHeight);
}

platform::DisplayObjectPtr RepeatBox::createFill() {
    const double cw = *options.cornerWidth, ch = *options.cornerHeight;
    return makeImage("fill.png", *options.width - 2 * cw, *options.height - 2 * ch, cw, ch);
}

}  // namespace game::view::element::box
