/*
 * Declares a button whose frame name joins an icon name and the state, and which serves as a base
 * for buttons that differ only in their default icon.
 */
#pragma once
// Icon button on the "icon" sheet: "<icon>/<state>".
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "game/view/element/button/Abstract.h"

namespace game::view::element::button {

struct IconOptions {
    std::optional<std::string> icon{};  // "close" by default
    std::function<void()> onPress{};
};

class Icon : public Abstract {
public:
    static std::shared_ptr<Icon> create(IconOptions options = {});
    // defaultIcon is used only when the options name no icon, and must not be null then.
    explicit Icon(IconOptions options, const char* defaultIcon = "close");

    std::string icon;

    const char* typeName() const override { return "game.view.element.button.Icon"; }

protected:
    std::string getImageName(const std::string& state) override { return icon + "/" + state; }
};

}  // namespace game::view::element::button
