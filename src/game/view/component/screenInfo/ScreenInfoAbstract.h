#pragma once
// Base of the screen help overlays. A help class is built by module path without arguments (by the
// info button of its screen) and shows itself over the screen; the help texts of each screen come
// with the tutorial.
#include "platform/display/Group.h"

namespace game::view::component::screenInfo {

class ScreenInfoAbstract : public platform::Group {
public:
    const char* typeName() const override { return "game.view.component.screenInfo.ScreenInfoAbstract"; }
};

}  // namespace game::view::component::screenInfo
