/*
 * Adds targeting and cast state to the hero's spell, which the base reads from the same record
 * first.
 */
#include "game/model/combat/Spell.h"

#include "game/model/Number.h"

namespace game::model::combat {

Spell::Spell(const nlohmann::json& spellData) : hero::Spell(spellData) {
    // Without an object record the defaults stay; a wrongly typed field keeps its default too.
    if (!spellData.is_object()) return;
    if (auto it = spellData.find("targetType"); it != spellData.end() && it->is_string())
        targetType.set(it->get<std::string>());
    if (auto it = spellData.find("targets"); it != spellData.end() && it->is_object()) targets.set(*it);
    casted.set(isTrue(spellData, "casted"));
    locked.set(isTrue(spellData, "locked"));
}

}  // namespace game::model::combat
