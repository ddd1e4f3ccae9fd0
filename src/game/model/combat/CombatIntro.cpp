/*
 * Answers the intro's questions from live models and stores nothing itself. Both combatants come
 * from the Combat singleton by group, as does the enemy's account name and level, while the
 * player's name and level come from the application's character model.
 */
#include "game/model/combat/CombatIntro.h"

#include "core/Application.h"
#include "game/model/Character.h"
#include "game/model/Combat.h"

namespace game::model::combat {
namespace {
std::shared_ptr<game::model::Character> playerCharacter() {
    auto app = core::gameApplication();
    // Null without an application, which the callers turn into "" and 0.
    return app ? app->getModel<game::model::Character>("character") : nullptr;
}
}  // namespace

std::shared_ptr<character::Abstract> CombatIntro::getPlayerModel() const {
    auto& combat = Combat::instance();
    // The group is looked up on each call, so the answer follows the current combat.
    return combat.getCharacter(nlohmann::json(combat.viewerGroup));
}

std::shared_ptr<character::Abstract> CombatIntro::getEnemyModel() const {
    auto& combat = Combat::instance();
    return combat.getCharacter(nlohmann::json(combat.enemyGroup));
}

std::string CombatIntro::getPlayerName() const {
    auto c = playerCharacter();
    return c ? c->getName() : "";
}

double CombatIntro::getPlayerLevel() const {
    auto c = playerCharacter();
    return c ? c->level.get() : 0;
}

std::string CombatIntro::getEnemyName() const { return Combat::instance().enemyAccount.name; }

double CombatIntro::getEnemyLevel() const { return Combat::instance().enemyAccount.level; }

}  // namespace game::model::combat
