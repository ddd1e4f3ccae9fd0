/*
 * Fills the character from a record and tracks how level and experience move from one update to
 * the next. init() passes its last three numbers to updateLevelXp(), which saves the previous
 * state before it overwrites the observables.
 */
#include "game/model/Character.h"

#include <algorithm>
#include <cmath>

#include "core/ClassRegistry.h"
#include "game/model/Number.h"
#include "game/model/Reader.h"
#include "game/model/Translate.h"

namespace game::model {

ORV_REGISTER_CLASS("game.model.Character", core::application::Model, [] { return std::make_shared<Character>(); });

void Character::init(const nlohmann::json& data) {
    if (!data.is_object()) return;
    const Reader read(data, "character");
    id = toId(read["characterId"].json());
    if (auto text = read.optionalText("characterName")) name.set(*text);
    // The old state is kept unless the new one is really a record.
    if (const auto& record = read.record("state"); read["state"].isRecord()) state = record;
    league.set(read.number("league", 0));
    rating.set(read.number("rating", 0));
    baseHp.set(read.number("legendHp", 0));
    if (read.has("orbs")) orbs.set(read["orbs"].json());
    maxCardLevel = read.number("maxCardLevel", maxCardLevel);
    nextCardLevel = read.number("nextCardLevel", 0);
    // Only ever switches the flag on: a record loaded later does not take the own name away.
    if (hasReachedCheckpoint && hasReachedCheckpoint("app_start", 1)) hasOwnName = true;
    updateLevelXp(read.number("levelCurrent", 0), read.number("xpCurrent", 0), read.number("xpNeeded", 0));
}

void Character::updateLevelXp(double newLevel, double newXp, double newXpMax) {
    const double oldLevel = level.get(), oldXp = xp.get(), oldXpMax = xpMax.get();
    if (newLevel == oldLevel && newXp == oldXp && newXpMax == oldXpMax) return;
    // Level 0 marks a character not yet filled, so the first values count as the starting point
    // with nothing gained.
    if (oldLevel == 0) {
        levelXpBeforeUpdate = LevelXp{newLevel, newXpMax, newXp, 0};
    } else {
        // On a level change the rest of the old level is added: from 80 of 100 to 30 in the next
        // level gives 20 + 30 = 50.
        const double gained = newLevel == oldLevel ? newXp - oldXp : (oldXpMax - oldXp) + newXp;
        levelXpBeforeUpdate = LevelXp{oldLevel, oldXpMax, oldXp, gained};
    }
    level.set(newLevel);
    xpMax.set(newXpMax);
    xp.set(newXp);
}

int Character::getXpPercent() const {
    // Written as a negation so that a NaN maximum also gives 0.
    if (!(xpMax.get() > 0)) return 0;
    return static_cast<int>(std::clamp(std::floor(xp.get() / xpMax.get() * 100), 0.0, 100.0));
}

std::string Character::getName(bool shouldGetRealName) const {
    if (!hasOwnName && !shouldGetRealName) return translate("character", "defaultName");
    return name.get();
}

}  // namespace game::model
