/*
 * Builds a button whose label is a resource icon followed by an amount, centred together as one
 * group. makeLabel composes that group from the inner box and the measured number, and setText
 * replaces the label with one for a new amount.
 */
#include "game/view/element/button/Resource.h"
#include "core/AssetLoader.h"

#include "core/helper/stringHelper.h"
#include "core/widget/Number.h"
#include "platform/display/Image.h"

namespace game::view::element::button {

std::shared_ptr<Resource> Resource::create(ResourceOptions options) {
    auto button = platform::makeDisplayObject<Resource>(std::move(options));
    button->init();
    return button;
}

// The options are passed on without a move because o.resource is still read afterwards.
Resource::Resource(ResourceOptions o) : Text(o), resource(o.resource.value_or("fire")) {}

platform::DisplayObjectPtr Resource::makeLabel(const std::string& amount) {
    const InnerBox box = innerBox();
    auto group = platform::Group::create();
    auto icon = core::AssetLoader::instance().newImageRect(ICON_DIRECTORY + resource + ".png", ICON_WIDTH, ICON_HEIGHT);
    core::widget::TextOptions t;
    t.fontSize = "header1";
    t.fontColor = options.fontColor;
    // An empty amount skips formatNumber and is shown as empty.
    auto number = core::widget::Number::create(amount.empty() ? amount : core::helper::stringHelper::formatNumber(amount), t);
    const double total = ICON_WIDTH + ICON_GAP + number->width();
    // Centres icon, gap and number as a unit: a total of 120 in a box 200 wide puts the icon at x
    // = 40.
    icon->x = (box.width - total) / 2;
    icon->y = (box.height - ICON_HEIGHT) / 2;
    number->x = icon->x + ICON_WIDTH + ICON_GAP;
    number->y = (box.height - number->height()) / 2;
    group->insert(icon);
    group->insert(number);
    return group;
}

void Resource::setText(const std::string& amount) {
    replaceLabel(amount);
}

}  // namespace game::view::element::button
