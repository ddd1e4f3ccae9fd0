/*
 * Reads a hero record into observable fields and finds spells by id. Data that is not an object
 * leaves the defaults: id 0, no level and no spells.
 */
#include "game/model/Hero.h"

#include "game/model/Number.h"
#include "game/model/Reader.h"

namespace game::model {

Hero::Hero(const nlohmann::json& heroData) {
    if (!heroData.is_object()) return;
    const Reader read(heroData, "hero");
    id = toId(read["heroId"].json());
    level.set(read.number("level"));
    core::Slots<std::shared_ptr<hero::Spell>> spellSlots;
    int i = 1;
    for (const auto& s : read.list("spells")) spellSlots.emplace(i++, std::make_shared<hero::Spell>(s));
    spells.set(std::move(spellSlots));
    core::Slots<nlohmann::json> unlocks;
    // The counter restarts because unlocks have slots of their own, starting at 1.
    i = 1;
    for (const auto& u : read.list("nextSpellUnlocks")) unlocks.emplace(i++, u);
    nextSpellUnlocks.set(std::move(unlocks));
}

std::shared_ptr<hero::Spell> Hero::getSpellById(const nlohmann::json& spellId) const {
    auto n = toNumber(spellId);
    if (!n) return nullptr;
    // Ids are compared as doubles, so "12" and 12 find the same spell; an unreadable id has
    // already returned null above.
    for (const auto& [i, spell] : spells.get())
        if (spell && static_cast<double>(spell->id) == *n) return spell;
    return nullptr;
}

std::shared_ptr<hero::Spell> Hero::getSpellById(std::int64_t spellId) const {
    return getSpellById(nlohmann::json(spellId));
}

}  // namespace game::model
