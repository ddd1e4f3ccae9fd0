#pragma once
// Image paths and translation keys of heroes.
#include <string>

#include "game/model/Hero.h"

namespace game::view::element::character {

// "hero" or "npc"; any other type names the folder "invalid" (never a path from outside).
std::string typeFolder(const std::string& type);
// "game/assets/img/character/<type>/<size>/<id>.<ext>", the id checked to be a whole number.
std::string portraitPath(const std::string& type, double id, const std::string& size, const std::string& ext);
// The hero's name: category type + "Name", the id as four digits.
std::string heroName(const model::Hero& hero);

}  // namespace game::view::element::character
