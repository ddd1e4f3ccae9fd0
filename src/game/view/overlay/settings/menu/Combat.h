#pragma once
// A settings menu for the combat screen; it has no members and no screen opens it.
namespace game::view::overlay::settings::menu {

class Combat {};

}  // namespace game::view::overlay::settings::menu
