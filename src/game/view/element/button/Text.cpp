/*
 * Draws a framed button with a text label that is replaced as a whole when the text or font colour
 * changes. The constructor fills in missing options, so later code dereferences size, colour and
 * text without checks. Creation then builds the frame and enters "active"; label drawing goes
 * through the virtual makeLabel, which lets a subclass supply other content while placement stays
 * here.
 */
#include "game/view/element/button/Text.h"

#include <any>
#include <functional>
#include <vector>

#include "core/ClassRegistry.h"

namespace game::view::element::button {

// Built by name from the lobby (text, colour, press action); animator layouts build it through
// AnimatorText.cpp.
ORV_REGISTER_CLASS("game.view.element.button.Text", platform::DisplayObject,
                   [](std::string text, std::string color, std::function<void()> onPress) {
                       return Text::create({.color = std::move(color), .text = std::move(text), .onPress = std::move(onPress)});
                   });

namespace {
// Fills an option only when it is absent; an explicitly given empty string is kept.
template <class T>
void def(std::optional<T>& member, T value) {
    if (!member) member = std::move(value);
}
}  // namespace

std::shared_ptr<Text> Text::create(TextOptions options) {
    auto button = platform::makeDisplayObject<Text>(std::move(options));
    button->init();
    return button;
}

// The base class is initialised first and copies onPress, so moving o into the options afterwards
// is harmless.
Text::Text(TextOptions o) : Abstract("text", o.onPress, "jpg"), options(std::move(o)) {
    def(options.size, std::string("middle"));
    def(options.color, std::string("green"));
    def(options.text, std::string());
    def(options.fontColor, std::string("beige"));
}

void Text::init() {
    build();
    setState("active");
}

// Any size other than "small" gets the larger box.
InnerBox Text::innerBoxOf(const std::string& size) {
    if (size == "small") return {5, 5, 89, 42};
    return {18, 14, 230, 50};
}

std::string Text::getImageName(const std::string& state) {
    const std::string prefix = *options.size + "/" + *options.color + "/";
    // The sheet names the inactive frame "off": a default button that is inactive uses
    // "middle/green/off".
    return prefix + (state == "inactive" ? "off" : state);
}

platform::DisplayObjectPtr Text::makeLabel(const std::string& text) {
    const InnerBox box = innerBox();
    core::widget::TextOptions t;
    t.width = box.width;
    t.height = box.height;
    t.horizontalAlign = "center";
    t.verticalAlign = "center";
    t.fontSize = *options.size == "small" ? "info" : "header2";
    t.fontColor = options.fontColor;
    t.borderColor = options.fontBorderColor;
    return core::widget::Text::create(text, t);
}

void Text::placeLabel() {
    if (!label_) return;
    const InnerBox box = innerBox();
    const double shift = state_ == "pressed" ? 1 : 0;
    label_->x = box.x + shift;
    label_->y = box.y + shift;
    label_->toFront();
}

void Text::replaceLabel(const std::string& text) {
    if (label_) label_->removeSelf();
    label_ = makeLabel(text);
    insert(label_);
    placeLabel();
}

void Text::onStateChange(const std::string& state) {
    state_ = state;
    Abstract::onStateChange(state);
    // The first state change draws the label from the text option; later ones only move it, so a
    // text set through setText stays.
    if (!label_) replaceLabel(*options.text);
    else placeLabel();
}

void Text::setText(const std::string& text) { replaceLabel(text); }

void Text::setFontColor(const std::string& color) {
    options.fontColor = color;
    replaceLabel(*options.text);
}

}  // namespace game::view::element::button
