#pragma once
// Whether a building can be upgraded and why not, from the city, the purse and the character.
#include <optional>
#include <string>

#include "game/model/city/buildings/Abstract.h"

namespace game::model {
class City;
class Character;
namespace inventory {
class Resources;
}
}  // namespace game::model

namespace game::view::component::city::map::buildings {

struct RuleModels {
    const model::City* city = nullptr;
    const model::inventory::Resources* resources = nullptr;
    const model::Character* character = nullptr;
};

// The models of the running game application (null members when there are none).
RuleModels gameRuleModels();

// There is a next level, the purse pays every cost of it, the character has its level, and the
// palace has no shrine below its level (a shrine: the palace has the next level's palace level).
bool canUpgrade(const model::city::buildings::Abstract& building, const RuleModels& models);
// The first lock reason that applies, as translated text; none when nothing locks.
std::optional<std::string> lockedReason(const model::city::buildings::Abstract& building, const RuleModels& models);

// A building's name: "buildingName" with the id written as four digits.
std::string buildingName(int buildingId);

}  // namespace game::view::component::city::map::buildings
