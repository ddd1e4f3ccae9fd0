#pragma once
#include "core/application/view/Scene.h"

namespace lobby::view::scene {

// Shown while the lobby has no other scene (after its scenes were removed).
class Empty : public core::application::view::Scene {
public:
    Empty() : Scene("lobby", "empty") {}
};

}  // namespace lobby::view::scene
