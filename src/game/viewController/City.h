#pragma once
// The city's view controller: nothing beyond the base.
#include "game/viewController/Abstract.h"

namespace game::viewController {

class City : public Abstract {
public:
    using Abstract::Abstract;
};

}  // namespace game::viewController
