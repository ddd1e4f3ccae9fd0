#pragma once
// One half of an element switch on the "switch" sheet: "<type>/<subtype>/<position>/<state>".
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "game/view/element/button/Abstract.h"

namespace game::view::element::button {

struct SwitchOptions {
    std::optional<std::string> type{};     // "filter" by default
    std::optional<std::string> subtype{};  // "fire" by default
    std::optional<std::string> state{};    // the switch position shown: "on" (default) or "off"
    std::optional<double> borderWidth{};
    std::function<void()> onPress{};
};

class Switch : public Abstract {
public:
    static std::shared_ptr<Switch> create(SwitchOptions options = {});
    explicit Switch(SwitchOptions options);

    std::string switchType, subtype, position;

    const char* typeName() const override { return "game.view.element.button.Switch"; }

protected:
    std::string getImageName(const std::string& state) override {
        return switchType + "/" + subtype + "/" + position + "/" + state;
    }
};

}  // namespace game::view::element::button
