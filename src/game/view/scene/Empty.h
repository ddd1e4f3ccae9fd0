#pragma once
#include "game/view/scene/Abstract.h"

namespace game::view::scene {

// The scene "empty", without options or content: shown while the game has no other scene (after
// its scenes were removed).
class Empty : public Abstract {
public:
    Empty() : Abstract("empty") {}
};

}  // namespace game::view::scene
