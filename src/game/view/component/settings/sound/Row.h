#pragma once
// One volume: the percentage slider with its label, optionally on the separator image.
#include <functional>
#include <memory>
#include <string>

#include "game/view/element/TextSlider.h"
#include "platform/display/Group.h"

namespace game::view::component::settings::sound {

class Row : public platform::Group {
public:
    static std::shared_ptr<Row> create(const std::string& text, double value, std::function<void(double)> onValueChanged,
                                       bool showBlockBackground);
    const std::shared_ptr<element::TextSlider>& getSlider() const { return slider; }
    const char* typeName() const override { return "game.view.component.settings.sound.Row"; }

private:
    std::shared_ptr<element::TextSlider> slider;
};

}  // namespace game::view::component::settings::sound
