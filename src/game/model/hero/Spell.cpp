#include "game/model/hero/Spell.h"

#include "game/model/Number.h"

namespace game::model::hero {

Spell::Spell(const nlohmann::json& spellData) {
    if (!spellData.is_object()) return;
    id = toId(spellData.value("spellId", nlohmann::json()));
    level.set(numberField(spellData, "level"));
    mana.set(numberField(spellData, "mana"));
    if (auto it = spellData.find("values"); it != spellData.end() && it->is_object()) values.set(*it);
}

}  // namespace game::model::hero
