/*
 * Declares a display group that pairs a label with a toggle and holds the measurements both are
 * placed by. The toggle is set in the static factory, so a row made any other way returns a null
 * one from its getter.
 */
#pragma once
// One notification setting: the label and its on-off switch, optionally on the separator image.
#include <functional>
#include <memory>
#include <string>

#include "core/widget/Text.h"
#include "game/view/element/Toggle.h"
#include "platform/display/Group.h"

namespace game::view::component::settings::notifications {

class Row : public platform::Group {
public:
    static constexpr double LABEL_WIDTH = 400, LABEL_HEIGHT = 66, LABEL_Y = 12, SWITCH_GAP = 30, SWITCH_Y = 17;
    static constexpr const char* SEPARATOR = "game/assets/img/ui/settings/trenner.png";
    // The sound settings row draws its separator with this path and size too, so a change here
    // shows in both.
    static constexpr double SEPARATOR_WIDTH = 623, SEPARATOR_HEIGHT = 86;

    static std::shared_ptr<Row> create(const std::string& text, bool state, std::function<void(bool)> onStateChange,
                                       bool showBlockBackground);
    const std::shared_ptr<element::Toggle>& getToggle() const { return toggle; }
    const char* typeName() const override { return "game.view.component.settings.notifications.Row"; }

private:
    std::shared_ptr<element::Toggle> toggle;
};

}  // namespace game::view::component::settings::notifications
