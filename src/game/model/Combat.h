#pragma once
// The client's copy of the one combat in progress (the global `game.model.combat`): which server
// number is the local player, both combatants, the round, the turn timer data, the emote block and
// the result; and the rule questions asked before a move is sent.
//
// Numbering: a characterNr is the server's 1 or 2 (a number or numeric text, compared as a number);
// a SideNumber indexes `character` (1 the local player, 2 the opponent); a SlotCode is a spell
// target on one side (0 the avatar, 1 to 5 fields, 6 to 8 hand slots 1 to 3).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/Observable.h"
#include "core/application/Model.h"
#include "core/helper/Cooldown.h"
#include "game/model/combat/CombatResult.h"
#include "game/model/combat/character/Enemy.h"
#include "game/model/combat/character/Self.h"

namespace game::model {

class Combat : public core::application::Model {
public:
    struct TickerData {
        // Runtime::nowMs() when the snapshot's ticker was read.
        double tickerDataProcessedAt = 0;
        double secondsDoneWhenTickerDataProcessed = 0;
    };
    struct EnemyAccount {
        std::string name;
        double level = 0;
    };

    // The one instance, made on first use; the game's model table holds it as "combat".
    static Combat& instance();
    static std::shared_ptr<Combat> shared();

    Combat();
    ~Combat() override;
    Combat(const Combat&) = delete;
    Combat& operator=(const Combat&) = delete;

    // Side 1 and side 2; null until init and after clear.
    std::shared_ptr<combat::character::Self> self;
    std::shared_ptr<combat::character::Enemy> enemy;
    // character[side]: the combatant of a SideNumber, or null.
    std::shared_ptr<combat::character::Abstract> character(int side) const;

    std::string viewerGroup = "1";
    std::string enemyGroup = "2";
    bool running = false;
    bool isFinished = false;
    double maxTurnDuration = 0;
    nlohmann::json zoneId = false;
    std::optional<TickerData> tickerData;
    core::Observable<double> round{0};
    core::Observable<bool> emoteBlocked{false};
    nlohmann::json usedEffects = nlohmann::json::object();
    EnemyAccount enemyAccount;
    // Finds the player's owned hero by id (default: the game application's inventory).
    combat::character::Self::HeroLookup ownedHero;

    // Builds the state from the combat socket's "init" data.
    void init(const nlohmann::json& data);
    void clear();
    combat::CombatResult& getCombatResult() { return result_; }
    void startEmoteCooldown(double seconds);

    std::shared_ptr<combat::character::Abstract> getCharacter(const nlohmann::json& characterNr) const;
    std::shared_ptr<combat::character::Abstract> getEnemy(const nlohmann::json& characterNr) const;
    // Whether the value names the local player or the opponent (compared as numbers).
    bool isViewer(const nlohmann::json& characterNr) const;
    bool isEnemyGroup(const nlohmann::json& characterNr) const;

    bool canPlayCard(int onHandIndex) const;
    bool canPlayCardOnSlot(int onHandIndex, int battlefieldIndex) const;
    bool isOwnTurn() const;
    bool canCastSpell(int spellIndex) const;
    // characterId is a SideNumber.
    bool canCharacterCastSpell(int characterId, int spellIndex) const;
    // targetCharacterNr a characterNr, targetField a SlotCode (single-target spells).
    bool canCastSpellOnTarget(int spellIndex, const nlohmann::json& targetCharacterNr, int targetField) const;

    const nlohmann::json& getCombatType() const { return combatType_; }

private:
    nlohmann::json combatType_ = "";
    std::unique_ptr<core::helper::Cooldown> emoteCooldown_;
    combat::CombatResult result_{*this};
};

}  // namespace game::model
