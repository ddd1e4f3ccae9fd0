/*
 * Builds one settings row by stacking an optional separator image, a text label and an on-off
 * toggle in a group. The caller's state and callback go straight to the toggle, so the row itself
 * keeps no copy of the setting.
 */
#include "game/view/component/settings/notifications/Row.h"

#include "core/AssetLoader.h"

namespace game::view::component::settings::notifications {

std::shared_ptr<Row> Row::create(const std::string& text, bool state, std::function<void(bool)> onStateChange,
                                 bool showBlockBackground) {
    auto row = platform::makeDisplayObject<Row>();
    // Goes in first so that the label and the toggle are drawn over it.
    if (showBlockBackground) row->insert(core::AssetLoader::instance().newImageRect(SEPARATOR, SEPARATOR_WIDTH, SEPARATOR_HEIGHT));
    auto label = core::widget::Text::create(text, {.width = LABEL_WIDTH, .height = LABEL_HEIGHT, .multiline = true,
                                                   .fontSize = "text", .fontColor = "black", .verticalAlign = "center"});
    label->y = LABEL_Y;
    row->insert(label);
    row->toggle = element::Toggle::create(state, std::move(onStateChange));
    // The toggle starts at 400 + 30 = 430, right of the label's full width however short the text
    // is.
    row->toggle->x = LABEL_WIDTH + SWITCH_GAP;
    row->toggle->y = SWITCH_Y;
    row->insert(row->toggle);
    return row;
}

}  // namespace game::view::component::settings::notifications
