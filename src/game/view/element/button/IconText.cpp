/*
 * Builds a button from a state frame, an icon and a label, stacked in that order. The label and
 * icon are optional and can be replaced later through setText and setIcon. Both draw on the sheet,
 * so create calls build first, and each state change restores the stacking.
 */
#include "game/view/element/button/IconText.h"

namespace game::view::element::button {

std::shared_ptr<IconText> IconText::create(const std::string& type, std::function<void()> onPress,
                                           const std::string& imageType, IconTextOptions options) {
    auto button = platform::makeDisplayObject<IconText>(type, std::move(onPress), imageType);
    button->build();
    if (options.text) button->setText(*options.text);
    if (options.icon) button->setIcon(*options.icon);
    button->setState("active");
    return button;
}

IconText::IconText(const std::string& type, std::function<void()> onPress, const std::string& imageType)
    : Abstract(type, std::move(onPress), imageType) {}

// Gives 0 when the sheet has no "active" frame, so the label then starts at its offset alone.
double IconText::activeFrameWidth() const {
    const auto index = sheetInfo->getFrameIndex("active");
    const auto* f = index ? sheetInfo->frame(*index) : nullptr;
    return f ? f->fullWidth() : 0;
}

double IconText::activeFrameHeight() const {
    const auto index = sheetInfo->getFrameIndex("active");
    const auto* f = index ? sheetInfo->frame(*index) : nullptr;
    return f ? f->fullHeight() : 0;
}

void IconText::setText(const IconTextLabel& text) {
    // The old label is taken off first, otherwise both texts would show.
    if (label_) label_->removeSelf();
    core::widget::TextOptions t;
    t.width = text.width.value_or(0);
    t.height = text.height.value_or(activeFrameHeight());
    t.multiline = true;
    t.verticalAlign = "center";
    t.fontSize = "header2";
    t.fontColor = "darkGrey";
    label_ = core::widget::Text::create(text.content, t);
    // Placed past the "active" frame whatever the current state: a frame 100 wide and an offset of
    // 8 give x = 108.
    label_->x = activeFrameWidth() + text.offsetX.value_or(0);
    label_->y = 0;
    insert(label_);
}

void IconText::setIcon(const std::string& icon) {
    if (icon_) icon_->removeSelf();
    icon_ = getImageByName(icon);
    insert(icon_);
}

void IconText::onStateChange(const std::string& state) {
    Abstract::onStateChange(state);
    // The order matters: the label is raised last and so ends up above the icon where they
    // overlap.
    if (icon_) icon_->toFront();
    if (label_) label_->toFront();
}

}  // namespace game::view::element::button
