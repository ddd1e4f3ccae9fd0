#include "game/model/Character.h"

#include <algorithm>
#include <cmath>

#include "core/ClassRegistry.h"
#include "game/model/Number.h"
#include "game/model/Translate.h"

namespace game::model {

ORV_REGISTER_CLASS("game.model.Character", core::application::Model, [] { return std::make_shared<Character>(); });

void Character::init(const nlohmann::json& data) {
    if (!data.is_object()) return;
    id = toId(data.value("characterId", nlohmann::json()));
    if (auto it = data.find("characterName"); it != data.end() && it->is_string()) name.set(it->get<std::string>());
    if (auto it = data.find("state"); it != data.end() && it->is_object()) state = *it;
    league.set(numberField(data, "league").value_or(0));
    rating.set(numberField(data, "rating").value_or(0));
    baseHp.set(numberField(data, "legendHp").value_or(0));
    if (auto it = data.find("orbs"); it != data.end()) orbs.set(*it);
    maxCardLevel = numberField(data, "maxCardLevel").value_or(maxCardLevel);
    nextCardLevel = numberField(data, "nextCardLevel").value_or(0);
    if (hasReachedCheckpoint && hasReachedCheckpoint("app_start", 1)) hasOwnName = true;
    updateLevelXp(numberField(data, "levelCurrent").value_or(0), numberField(data, "xpCurrent").value_or(0),
                  numberField(data, "xpNeeded").value_or(0));
}

void Character::updateLevelXp(double newLevel, double newXp, double newXpMax) {
    const double oldLevel = level.get(), oldXp = xp.get(), oldXpMax = xpMax.get();
    if (newLevel == oldLevel && newXp == oldXp && newXpMax == oldXpMax) return;
    if (oldLevel == 0) {
        levelXpBeforeUpdate = LevelXp{newLevel, newXpMax, newXp, 0};
    } else {
        const double gained = newLevel == oldLevel ? newXp - oldXp : (oldXpMax - oldXp) + newXp;
        levelXpBeforeUpdate = LevelXp{oldLevel, oldXpMax, oldXp, gained};
    }
    level.set(newLevel);
    xpMax.set(newXpMax);
    xp.set(newXp);
}

int Character::getXpPercent() const {
    if (!(xpMax.get() > 0)) return 0;
    return static_cast<int>(std::clamp(std::floor(xp.get() / xpMax.get() * 100), 0.0, 100.0));
}

std::string Character::getName(bool shouldGetRealName) const {
    if (!hasOwnName && !shouldGetRealName) return translate("character", "defaultName");
    return name.get();
}

}  // namespace game::model
