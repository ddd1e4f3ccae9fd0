#pragma once
#include "game/view/scene/AbstractWithBars.h"

namespace game::view::scene {

// The scene "intro", without options or content of its own.
class Intro : public AbstractWithBars {
public:
    Intro() : AbstractWithBars("intro") {}
};

}  // namespace game::view::scene
