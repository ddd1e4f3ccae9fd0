#pragma once
// The bounds record a meter widget is changed with: the current value, the maximum and (health)
// the base value.
#include <optional>

namespace game::view::component::combat::avatar {

struct ValueTable {
    double cur = 0;
    double max = 0;
    std::optional<double> base;
};

}  // namespace game::view::component::combat::avatar
