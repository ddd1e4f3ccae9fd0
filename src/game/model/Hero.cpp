#include "game/model/Hero.h"

#include "game/model/Number.h"

namespace game::model {

Hero::Hero(const nlohmann::json& heroData) {
    if (!heroData.is_object()) return;
    id = toId(heroData.value("heroId", nlohmann::json()));
    level.set(numberField(heroData, "level"));
    core::Slots<std::shared_ptr<hero::Spell>> spellSlots;
    if (auto it = heroData.find("spells"); it != heroData.end() && it->is_array()) {
        int i = 1;
        for (const auto& s : *it) spellSlots.emplace(i++, std::make_shared<hero::Spell>(s));
    }
    spells.set(std::move(spellSlots));
    core::Slots<nlohmann::json> unlocks;
    if (auto it = heroData.find("nextSpellUnlocks"); it != heroData.end() && it->is_array()) {
        int i = 1;
        for (const auto& u : *it) unlocks.emplace(i++, u);
    }
    nextSpellUnlocks.set(std::move(unlocks));
}

std::shared_ptr<hero::Spell> Hero::getSpellById(const nlohmann::json& spellId) const {
    auto n = toNumber(spellId);
    if (!n) return nullptr;
    for (const auto& [i, spell] : spells.get())
        if (spell && static_cast<double>(spell->id) == *n) return spell;
    return nullptr;
}

std::shared_ptr<hero::Spell> Hero::getSpellById(std::int64_t spellId) const {
    return getSpellById(nlohmann::json(spellId));
}

}  // namespace game::model
