/*
 * Builds a sound settings row around a text slider, which receives the caller's value, label and
 * change callback. The slider is created first because its measured size decides where the
 * optional separator and the slider itself go.
 */
#include "game/view/component/settings/sound/Row.h"

#include "core/AssetLoader.h"
#include "game/view/component/settings/notifications/Row.h"

namespace game::view::component::settings::sound {

std::shared_ptr<Row> Row::create(const std::string& text, double value, std::function<void(double)> onValueChanged,
                                 bool showBlockBackground) {
    auto row = platform::makeDisplayObject<Row>();
    row->slider = element::TextSlider::create(std::move(onValueChanged), value, text);
    const double width = row->slider->getSlider()->contentWidth(), height = row->slider->getSlider()->contentHeight();
    if (showBlockBackground) {
        using Separator = notifications::Row;
        auto separator = core::AssetLoader::instance().newImageRect(Separator::SEPARATOR, Separator::SEPARATOR_WIDTH,
                                                                    Separator::SEPARATOR_HEIGHT);
        // Moves the separator up by half the slider's height: a slider 40 high puts it at -20.
        separator->y = -height / 2;
        row->insert(separator);
    }
    row->slider->x = 0.3 * width;
    row->insert(row->slider);
    return row;
}

}  // namespace game::view::component::settings::sound
