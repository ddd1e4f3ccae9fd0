/*
 * Assembles a horizontal frame from a left cap, a stretched middle and the same cap mirrored.
 * Options come from code or JSON, and build() fills the gaps in a fixed order: the caller's
 * values, then the prefab's, then the general defaults. The completed options give the sizes and
 * the image directory, from which the three parts are laid out left to right.
 */
#include "game/view/element/3sliced/3Sliced.h"
#include "core/AssetLoader.h"

#include <algorithm>

#include "core/ClassRegistry.h"
#include "core/helper/colorHelper.h"
#include "platform/display/Shapes.h"
#include "platform/engine/Engine.h"

namespace game::view::element::threeSliced {

ORV_REGISTER_CLASS("game.view.element.3sliced.3Sliced", platform::DisplayObject,
                   [](const nlohmann::json& options) { return ThreeSliced::create(ThreeSlicedOptions::fromJson(options)); });

namespace {
// Writes only into an empty option, so whichever call comes first wins. The prefab values must
// therefore be filled in before the general defaults.
template <class T>
void fillMember(std::optional<T>& out, const T& value) {
    if (!out) out = value;
}
// With no engine running this reports false, and the middle becomes a coloured rectangle.
bool resourceExists(const std::string& path) {
    return platform::Engine::exists() && platform::Engine::current().files().exists(path, platform::Directory::Resource);
}
}  // namespace

// A missing key or one of the wrong kind leaves its option empty: a width given as the text "200"
// is ignored and build() uses 100. A record that is not an object yields all options empty.
ThreeSlicedOptions ThreeSlicedOptions::fromJson(const nlohmann::json& r) {
    ThreeSlicedOptions o;
    if (!r.is_object()) return o;
    auto num = [&](std::optional<double>& out, const char* key) {
        auto it = r.find(key);
        if (it != r.end() && it->is_number()) out = it->get<double>();
    };
    auto text = [&](std::optional<std::string>& out, const char* key) {
        auto it = r.find(key);
        if (it != r.end() && it->is_string()) out = it->get<std::string>();
    };
    num(o.width, "width");
    num(o.height, "height");
    num(o.cornerWidth, "cornerWidth");
    text(o.type, "type");
    text(o.contentColor, "contentColor");
    num(o.contentAlpha, "contentAlpha");
    text(o.prefab, "prefab");
    return o;
}

std::shared_ptr<ThreeSliced> ThreeSliced::create(ThreeSlicedOptions options) {
    auto frame = platform::makeDisplayObject<ThreeSliced>(std::move(options));
    frame->build();
    return frame;
}

void ThreeSliced::build() {
    // A reference, so the defaults are written back and getOptions() returns the values really
    // used. An unknown prefab name adds nothing, and the general defaults apply.
    ThreeSlicedOptions& o = options_;
    if (o.prefab && *o.prefab == "brownDiamond") {
        fillMember(o.type, std::string("brownDiamond"));
        fillMember(o.contentColor, std::string("f9f3e9"));
    } else if (o.prefab && *o.prefab == "titleBanner") {
        fillMember(o.type, std::string("titleBanner"));
        fillMember(o.cornerWidth, 109.0);
        fillMember(o.height, 80.0);
    }
    fillMember(o.width, 100.0);
    fillMember(o.height, 37.0);
    fillMember(o.cornerWidth, 37.0);
    fillMember(o.type, std::string("brownDiamond"));
    fillMember(o.contentColor, std::string("000000"));
    fillMember(o.contentAlpha, 1.0);

    const double w = *o.width, h = *o.height, cw = *o.cornerWidth;
    const std::string dir = IMAGE_DIRECTORY + *o.type + "/";

    left_ = core::AssetLoader::instance().newImageRect(dir + "left.png", cw, h);
    insert(left_);

    // With the defaults this is 100 - 2 * 37 = 26. It stops at 0 when the caps alone are wider
    // than the frame.
    const double middleWidth = std::max(w - 2 * cw, 0.0);
    if (resourceExists(dir + "fill.png")) {
        middle_ = core::AssetLoader::instance().newImageRect(dir + "fill.png", middleWidth, h);
    } else {
        auto rect = platform::Rect::create(middleWidth, h);
        const auto c = core::helper::colorHelper::getRGBAColor(*o.contentColor, *o.contentAlpha);
        rect->setFillColor(float(c.r), float(c.g), float(c.b), float(c.a));
        middle_ = rect;
    }
    middle_->x = cw;
    insert(middle_);

    // The cap mirrored: its right edge at the frame's right edge.
    right_ = core::AssetLoader::instance().newImageRect(dir + "left.png", cw, h);
    // The negative scale makes the cap extend leftwards from its x: at width 100 it covers 63 to
    // 100, meeting the middle that ends at 63.
    right_->xScale = -1;
    // A frame narrower than its two caps grows to fit them: "titleBanner" with no width given has
    // 100 against 2 * 109, so the right edge lies at 218.
    right_->x = std::max(w, 2 * cw);
    insert(right_);
}

}  // namespace game::view::element::threeSliced
