#pragma once
#include "core/application/view/Scene.h"

namespace game::view::scene {

// Shown while the game has no other scene (after its scenes were removed).
class Empty : public core::application::view::Scene {
public:
    Empty() : Scene("game", "empty") {}
};

}  // namespace game::view::scene
