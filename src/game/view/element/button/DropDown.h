#pragma once
// Drop-down button on the "icon" sheet: "<icon>/<state>", icon "dropdown" by default.
#include "game/view/element/button/Icon.h"

namespace game::view::element::button {

class DropDown : public Icon {
public:
    static std::shared_ptr<DropDown> create(IconOptions options = {});
    explicit DropDown(IconOptions options) : Icon(std::move(options), "dropdown") {}

    const char* typeName() const override { return "game.view.element.button.DropDown"; }
};

}  // namespace game::view::element::button
