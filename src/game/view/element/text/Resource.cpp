/*
 * Composes an amount and its icon in one group, the icon placed from the measured size of the
 * text, so the text has to be created first. The type picks the icon's image file.
 */
#include "game/view/element/text/Resource.h"
#include "core/AssetLoader.h"

#include <cmath>

#include "core/helper/stringHelper.h"

namespace game::view::element::text {

std::shared_ptr<Resource> Resource::create(double value, const std::string& type, ResourceOptions options) {
    auto r = platform::makeDisplayObject<Resource>();
    r->options = options;
    // Whole values go through the integer overload and others through the double one, so 1500.0 is
    // formatted as 1500.
    const std::string digits = value == std::floor(value)
                                   ? core::helper::stringHelper::formatNumber(static_cast<std::int64_t>(value))
                                   : core::helper::stringHelper::formatNumber(value);
    r->text = core::widget::Number::create(digits, {.fontSize = options.fontSize, .fontColor = options.fontColor,
                                                    .borderColor = options.borderColor});
    r->insert(r->text);
    const double w = options.iconWidth * options.iconScale, h = options.iconHeight * options.iconScale;
    r->icon = core::AssetLoader::instance().newImageRect("game/assets/img/ui/resource/" + type + ".png", w, h);
    r->icon->x = r->text->contentWidth();
    // Centres the icon on the text; it goes negative when the icon is taller, as with a text
    // height of 40 and icon height 49.6, which give -4.8.
    r->icon->y = (r->text->contentHeight() - h) / 2;
    r->insert(r->icon);
    return r;
}

}  // namespace game::view::element::text
