#pragma once
// The texts of an achievement entry, alike in the prompt and the overview: the title from the
// achievement's category and subcategory, the description from its id and its step's target.
#include <string>

#include "game/model/Achievements.h"

namespace game::view::component::achievements {

// "achievement_category", "<category>_<subcategory>".
std::string titleOf(const model::Achievements::Entry& entry);
// "achievement_objective", "<id in four digits>_multiple" for a target above 1, else "_single",
// with the parameter objectiveCounter (the step's target).
std::string descriptionOf(const model::Achievements::Entry& entry);

}  // namespace game::view::component::achievements
