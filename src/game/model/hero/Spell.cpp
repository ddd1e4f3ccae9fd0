/*
 * Reads a hero's spell from its JSON record; input that is not an object leaves all fields at
 * their defaults.
 */
#include "game/model/hero/Spell.h"

#include "game/model/Number.h"
#include "game/model/Reader.h"

namespace game::model::hero {

Spell::Spell(const nlohmann::json& spellData) {
    if (!spellData.is_object()) return;
    const Reader read(spellData, "spell");
    id = toId(read["spellId"].json());
    level.set(read.number("level"));
    mana.set(read.number("mana"));
    // Without a record under values, the empty object from the declaration stays.
    if (const auto& record = read.record("values"); read["values"].isRecord()) values.set(record);
}

}  // namespace game::model::hero
