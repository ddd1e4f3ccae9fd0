/*
 * Turns an achievement entry into translation keys and returns the translated texts. An entry
 * without an achievement gives an empty text.
 */
#include "game/view/component/achievements/Texts.h"

#include <cmath>

#include "core/helper/stringHelper.h"
#include "game/model/Translate.h"

namespace game::view::component::achievements {

namespace {
// Rounds to a whole number first, as std::to_string on a double would put "3.000000" into the key;
// category 3 and subcategory 2 give "3_2".
std::string whole(double v) { return std::to_string(static_cast<long long>(std::llround(v))); }
}  // namespace

std::string titleOf(const model::Achievements::Entry& entry) {
    if (!entry.achievement) return "";
    return model::translate("achievement_category", whole(entry.achievement->category) + "_" + whole(entry.achievement->subcategory));
}

std::string descriptionOf(const model::Achievements::Entry& entry) {
    if (!entry.achievement) return "";
    // A missing step counts as target 0 and so takes the "_single" text.
    const double target = entry.step ? entry.step->objectiveCounter : 0;
    const std::string key = core::helper::stringHelper::fillZero(entry.achievement->id) + (target > 1 ? "_multiple" : "_single");
    return model::translate("achievement_objective", key, {{"objectiveCounter", target}});
}

}  // namespace game::view::component::achievements
