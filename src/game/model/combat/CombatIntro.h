#pragma once
// What the versus intro shows of both combatants.
#include <memory>
#include <string>

#include "game/model/combat/character/Abstract.h"

namespace game::model::combat {

class CombatIntro {
public:
    std::shared_ptr<character::Abstract> getPlayerModel() const;
    std::shared_ptr<character::Abstract> getEnemyModel() const;
    // The player character's name and level (the game's character model; "" and 0 without one).
    std::string getPlayerName() const;
    double getPlayerLevel() const;
    std::string getEnemyName() const;
    double getEnemyLevel() const;
};

}  // namespace game::model::combat
