/*
 * Assembles a framed box from separate images around a coloured rectangle. The static create
 * constructs the object and calls resolve, which completes the options through the virtual
 * checkBoxPrefab; the member create then raises a size that is too small and makes and inserts the
 * parts. The parts read their options without testing for an empty one, so resolution must come
 * first. The border and fill makers are virtual, so a derived box can change those parts while the
 * corners and the order of insertion stay the same.
 */
#include "game/view/element/box/Abstract.h"
#include "core/AssetLoader.h"

#include <algorithm>

#include "core/helper/colorHelper.h"

namespace game::view::element::box {

namespace {
template <class T>
void fillMember(std::optional<T>& out, const std::optional<T>& from) {
    // A value that is already set stays, so in a chain of fills the earliest source wins.
    if (!out && from) out = from;
}
void takeNumber(std::optional<double>& out, const nlohmann::json& r, const char* key) {
    auto it = r.find(key);
    // A missing key or a value of another JSON type leaves the member empty: a width given as the
    // text "200" is ignored, and a default can fill it later.
    if (it != r.end() && it->is_number()) out = it->get<double>();
}
void takeText(std::optional<std::string>& out, const nlohmann::json& r, const char* key) {
    auto it = r.find(key);
    if (it != r.end() && it->is_string()) out = it->get<std::string>();
}
}  // namespace

BoxOptions BoxOptions::fromJson(const nlohmann::json& r) {
    BoxOptions o;
    if (!r.is_object()) return o;
    takeNumber(o.width, r, "width");
    takeNumber(o.height, r, "height");
    takeNumber(o.cornerWidth, r, "cornerWidth");
    takeNumber(o.cornerHeight, r, "cornerHeight");
    takeText(o.type, r, "type");
    takeText(o.contentColor, r, "contentColor");
    takeNumber(o.contentAlpha, r, "contentAlpha");
    takeText(o.boxPrefab, r, "boxPrefab");
    takeNumber(o.stepWidth, r, "stepWidth");
    takeNumber(o.stepHeight, r, "stepHeight");
    return o;
}

BoxOptions& BoxOptions::fillFrom(const BoxOptions& f) {
    fillMember(width, f.width);
    fillMember(height, f.height);
    fillMember(cornerWidth, f.cornerWidth);
    fillMember(cornerHeight, f.cornerHeight);
    fillMember(type, f.type);
    fillMember(contentColor, f.contentColor);
    fillMember(contentAlpha, f.contentAlpha);
    fillMember(boxPrefab, f.boxPrefab);
    fillMember(stepWidth, f.stepWidth);
    fillMember(stepHeight, f.stepHeight);
    return *this;
}

BoxOptions Abstract::prefab(const std::string& name) {
    BoxOptions p;
    if (name == "bright") {
        p.type = "bright"; p.cornerWidth = 32; p.cornerHeight = 32; p.contentColor = "f9f3e9"; p.contentAlpha = 1;
    } else if (name == "dark") {
        p.type = "dark"; p.cornerWidth = 32; p.cornerHeight = 32; p.contentColor = "000000"; p.contentAlpha = 0.8;
    } else if (name == "orangeBright") {
        p.type = "orangeBright"; p.cornerWidth = 20; p.cornerHeight = 20; p.contentColor = "e8d2ab"; p.contentAlpha = 1;
    } else if (name == "orangeDark") {
        // With an alpha of 0 the fill is fully transparent, so the inside of the frame shows what
        // lies behind the box.
        p.type = "orangeDark"; p.cornerWidth = 20; p.cornerHeight = 20; p.contentColor = "000000"; p.contentAlpha = 0;
    }
    return p;
}

std::shared_ptr<Abstract> Abstract::create(BoxOptions options, bool shouldInstantiate) {
    auto box = platform::makeDisplayObject<Abstract>(std::move(options));
    box->resolve();
    // When this is skipped, the options are already resolved, but no part exists and the size has
    // not yet been raised to its minimum.
    if (shouldInstantiate) box->create();
    return box;
}

// This cannot run in the constructor, where a virtual call would reach this class's checkBoxPrefab
// and not the derived one. The flag turns a repeated call, such as the one in the member create,
// into a no-op.
void Abstract::resolve() {
    if (resolved_) return;
    resolved_ = true;
    checkBoxPrefab(options);
}

void Abstract::checkBoxPrefab(BoxOptions& o) {
    // The prefab has to fill before the defaults, or its values would find the members taken. For
    // "orangeDark" with a given cornerWidth of 10, the width of 10 stays, cornerHeight becomes 20
    // from the prefab, and width becomes 100 from the defaults.
    if (o.boxPrefab) o.fillFrom(prefab(*o.boxPrefab));
    BoxOptions defaults;
    defaults.width = 100; defaults.height = 100;
    defaults.cornerWidth = 32; defaults.cornerHeight = 32;
    defaults.type = "bright";
    defaults.contentColor = "f9f3e9";
    defaults.contentAlpha = 1;
    o.fillFrom(defaults);
}

void Abstract::updateMinDimensions() {
    // Two corners must fit side by side: a width of 50 with corners 32 wide becomes 64.
    options.width = std::max(*options.width, 2 * *options.cornerWidth);
    options.height = std::max(*options.height, 2 * *options.cornerHeight);
}

std::string Abstract::imagePath(const std::string& file) const { return IMAGE_DIRECTORY + *options.type + "/" + file; }

std::shared_ptr<platform::Image> Abstract::makeImage(const std::string& file, double w, double h, double px, double py) const {
    auto image = core::AssetLoader::instance().newImageRect(imagePath(file), w, h);
    image->x = px;
    image->y = py;
    return image;
}

platform::DisplayObjectPtr Abstract::createFill() {
    const double cw = *options.cornerWidth, ch = *options.cornerHeight;
    // The fill covers only the area inside the corners: 100 wide with corners of 32 leaves 36. The
    // lower bound of 0 rules out a negative size.
    auto fill = platform::Rect::create(std::max(*options.width - 2 * cw, 0.0), std::max(*options.height - 2 * ch, 0.0));
    fill->x = cw;
    fill->y = ch;
    const auto c = core::helper::colorHelper::getRGBAColor(*options.contentColor, *options.contentAlpha);
    fill->setFillColor(float(c.r), float(c.g), float(c.b), float(c.a));
    return fill;
}

platform::DisplayObjectPtr Abstract::createBorderTop() {
    const double cw = *options.cornerWidth, ch = *options.cornerHeight;
    return makeImage("border_top.png", *options.width - 2 * cw, ch, cw, 0);
}

platform::DisplayObjectPtr Abstract::createBorderBottom() {
    const double cw = *options.cornerWidth, ch = *options.cornerHeight;
    return makeImage("border_bottom.png", *options.width - 2 * cw, ch, cw, *options.height - ch);
}

platform::DisplayObjectPtr Abstract::createBorderLeft() {
    const double cw = *options.cornerWidth, ch = *options.cornerHeight;
    return makeImage("border_left.png", cw, *options.height - 2 * ch, 0, ch);
}

platform::DisplayObjectPtr Abstract::createBorderRight() {
    const double cw = *options.cornerWidth, ch = *options.cornerHeight;
    return makeImage("border_right.png", cw, *options.height - 2 * ch, *options.width - cw, ch);
}

void Abstract::createLeftRightBorder() {
    borderLeft = createBorderLeft();
    insert(borderLeft);
    borderRight = createBorderRight();
    insert(borderRight);
}

void Abstract::create() {
    resolve();
    // This must precede the reading of w and h, because the positions of the right and lower
    // corners derive from them.
    updateMinDimensions();
    const double w = *options.width, h = *options.height;
    const double cw = *options.cornerWidth, ch = *options.cornerHeight;

    borderTop = createBorderTop();
    insert(borderTop);
    cornerTopLeft_ = makeImage("corner_top_left.png", cw, ch, 0, 0);
    insert(cornerTopLeft_);
    cornerTopRight_ = makeImage("corner_top_right.png", cw, ch, w - cw, 0);
    insert(cornerTopRight_);
    contentFill = createFill();
    insert(contentFill);
    // At a height of exactly two corners, such as 64 with corners of 32, no side is left to cover,
    // and borderLeft and borderRight stay null.
    if (h > 2 * ch) createLeftRightBorder();
    if (w > 2 * cw) {
        borderBottom = createBorderBottom();
        insert(borderBottom);
    }
    cornerBottomLeft_ = makeImage("corner_bottom_left.png", cw, ch, 0, h - ch);
    insert(cornerBottomLeft_);
    cornerBottomRight_ = makeImage("corner_bottom_right.png", cw, ch, w - cw, h - ch);
    insert(cornerBottomRight_);
}

}  // namespace game::view::element::box
