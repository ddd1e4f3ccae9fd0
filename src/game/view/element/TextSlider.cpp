/*
 * Wraps a core slider and keeps a text beside it in step with the slider's fraction. The slider's
 * callback is the path for changes: it redraws the value text first and then tells the owner. The
 * text is a new object for each change, so a pointer to an earlier one goes stale.
 */
#include "game/view/element/TextSlider.h"

#include <cmath>

#include "game/model/Translate.h"

namespace game::view::element {

std::string TextSlider::valueText(double fraction) {
    // The small addend makes up for binary rounding: 100 * 0.29 comes out just below 29 and would
    // floor to 28. A fraction of 0.005 floors to 0 and reads as off.
    const int percent = static_cast<int>(std::floor(100 * fraction + 1e-9));
    if (percent == 0) return model::translate("general", "off");
    return std::to_string(percent) + " %";
}

std::shared_ptr<TextSlider> TextSlider::create(std::function<void(double)> onValueChanged, double start,
                                               std::optional<std::string> label) {
    auto ts = platform::makeDisplayObject<TextSlider>();
    auto* self = ts.get();
    // The slider belongs to this object, so a strong pointer in its callback could keep both alive
    // in a cycle. The weak one tells whether the raw pointer may still be used.
    std::weak_ptr<platform::DisplayObject> weak = ts;
    ts->slider = core::widget::Slider::create({"game/assets/img/ui/slider/greenGrey/background.png", 297, 30},
                                              {"game/assets/img/ui/slider/greenGrey/fill.png", 297, 30},
                                              {"game/assets/img/ui/slider/greenGrey/handle.png", 88, 84},
                                              [weak, self, onValueChanged](double fraction) {
                                                  if (weak.expired()) return;
                                                  self->showValue(fraction);
                                                  if (onValueChanged) onValueChanged(fraction);
                                              });
    ts->insert(ts->slider);
    if (label) {
        ts->description = core::widget::Text::create(*label, {.fontColor = "black"});
        // The right edge stays 38 left of the slider whatever the text's width: a width of 100
        // gives x -138.
        ts->description->x = -38 - ts->description->contentWidth();
        ts->description->y = -10;
        ts->insert(ts->description);
    }
    ts->slider->setValue(start);
    // Draws the first text if setting the start value did not already do so through the callback.
    if (!ts->value) ts->showValue(start);
    return ts;
}

void TextSlider::showValue(double fraction) {
    if (value) value->removeSelf();
    value = core::widget::Text::create(valueText(fraction), {.fontColor = "black"});
    // 297 of slider plus the same gap of 38 as on the left.
    value->x = 335;
    value->y = -10;
    insert(value);
}

void TextSlider::onRemove() {
    if (description) description->removeSelf();
    if (value) value->removeSelf();
    Group::onRemove();
}

}  // namespace game::view::element
