/*
 * Builds a round button whose frame follows its state and whose number label, if there is one,
 * moves with it. Creation enters "active" before it adds a label, and later state changes only
 * reposition the existing label.
 */
#include "game/view/element/button/Round.h"

namespace game::view::element::button {

std::shared_ptr<Round> Round::create(RoundOptions options) {
    auto button = platform::makeDisplayObject<Round>(options);
    button->build();
    button->setState("active");
    if (options.text) button->setText(*options.text);
    return button;
}

Round::Round(RoundOptions o) : Abstract("round", std::move(o.onPress), "png"), roundType(o.type.value_or("mana")) {}

void Round::setText(const std::string& text) {
    if (label_) label_->removeSelf();
    core::widget::TextOptions t;
    t.width = LABEL_SIZE;
    t.height = LABEL_SIZE;
    t.horizontalAlign = "center";
    t.verticalAlign = "center";
    t.fontSize = "header3";
    t.fontColor = "beige";
    label_ = core::widget::Number::create(text, t);
    insert(label_);
    placeLabel();
}

void Round::placeLabel() {
    // A button created without text has no label, yet its state changes still lead here.
    if (!label_) return;
    const double shift = state_ == "pressed" ? 1 : 0;
    label_->x = shift;
    label_->y = shift;
    label_->toFront();
}

void Round::onStateChange(const std::string& state) {
    // Stored before placeLabel runs, which derives the label's shift from it.
    state_ = state;
    Abstract::onStateChange(state);
    placeLabel();
}

}  // namespace game::view::element::button
