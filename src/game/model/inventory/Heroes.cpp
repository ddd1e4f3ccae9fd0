/*
 * Keeps the owned heroes in a list numbered from 1: init replaces the list as a whole, addHero
 * appends to it, and the id look-ups search it one by one.
 */
#include "game/model/inventory/Heroes.h"

#include "game/model/Number.h"

namespace game::model::inventory {

void Heroes::init(const nlohmann::json& record) {
    core::Slots<HeroPtr> slots;
    if (record.is_object()) {
        if (auto it = record.find("heroes"); it != record.end() && it->is_array()) {
            int i = 1;
            for (const auto& h : *it) slots.emplace(i++, std::make_shared<Hero>(h));
        }
    }
    // A record without a heroes array also gets here and empties the list.
    list.set(std::move(slots));
}

Heroes::HeroPtr Heroes::addHero(const nlohmann::json& heroData) {
    auto hero = std::make_shared<Hero>(heroData);
    list.insert(hero);
    return hero;
}

Heroes::HeroPtr Heroes::getHeroById(const nlohmann::json& id) const {
    auto n = toNumber(id);
    if (!n) return nullptr;
    for (const auto& [i, hero] : list.get())
        if (hero && static_cast<double>(hero->id) == *n) return hero;
    return nullptr;
}

// Goes through the JSON overload so that both compare ids in the same way.
Heroes::HeroPtr Heroes::getHeroById(std::int64_t id) const { return getHeroById(nlohmann::json(id)); }

}  // namespace game::model::inventory
