/*
 * Holds a fixed list of worlds, whose labels and numbers are looked up in the same order.
 */
#include "lobby/model/Worlds.h"

namespace lobby::model {

Worlds::Worlds()
    : worlds_{{"s696 | Dawnmere", 696}, {"s697 | Ashfall", 697}, {"s698 | Tidewatch", 698}, {"s699 | Stormreach", 699}} {}

std::vector<std::string> Worlds::getNames() const {
    std::vector<std::string> names;
    for (const auto& w : worlds_) names.push_back(w.label);
    return names;
}

// Index 1 gives 696 and 4 gives 699; 0 and 5 give 0.
int Worlds::getWorldByIndex(int index) const {
    if (index < 1 || index > static_cast<int>(worlds_.size())) return 0;
    return worlds_[static_cast<std::size_t>(index - 1)].number;
}

}  // namespace lobby::model
