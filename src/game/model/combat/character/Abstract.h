#pragma once
// One combatant of the running combat: health, mana, draw pile, spells and battlefield. Slots are
// numbered from 1 (hand 1 to 3, fields 1 to 5, spells 1 to 3); removing leaves a hole.
#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "core/Observable.h"
#include "core/ObservableArray.h"
#include "game/model/card/combat/Active.h"
#include "game/model/combat/Spell.h"
#include "game/model/combat/battlefield/Area.h"

namespace game::model::combat::character {

class Abstract {
public:
    static constexpr int HAND_SLOTS = 3;
    static constexpr int SPELL_SLOTS = 3;

    virtual ~Abstract() = default;
    Abstract(const Abstract&) = delete;
    Abstract& operator=(const Abstract&) = delete;

    // Its SideNumber: 1 the local player, 2 the opponent.
    const int group;
    std::int64_t id = 0;
    // "npc" for a computer opponent, else "hero".
    std::string type = "hero";
    std::string name;
    core::Observable<bool> isActive{false};
    core::Observable<double> hp{0}, hpBase{0}, hpMax{0}, level{0}, mana{0};
    const double manaMax = 10;
    core::Observable<double> stackSize{0};
    core::ObservableArray<std::shared_ptr<Spell>> spells;
    // The own hero's coming spell unlocks; an empty array for the opponent or an unknown hero.
    std::shared_ptr<core::ObservableArray<nlohmann::json>> nextSpellUnlocks =
        std::make_shared<core::ObservableArray<nlohmann::json>>();
    battlefield::Area battlefieldArea;

    virtual bool hasCardOnHand(int handSlot) const = 0;
    std::shared_ptr<card::combat::Active> getCardInSlot(int field) const;
    std::shared_ptr<Spell> getSpell(int spellSlot) const;

    void castSpell(int spellSlot);
    void revertSpell(int spellSlot);
    void resetSpells();
    void setMana(double value) { mana.set(value); }

    virtual void removeCardFromHand(int handSlot) = 0;
    void removeCardFromBattlefield(int field);
    void spawnCard(int field, const nlohmann::json& cardData);
    void playCard(int handSlot, int field, const nlohmann::json& cardData);
    void updateCard(int field, const nlohmann::json& cardData);
    // A new card record (or, for the opponent, true) into an empty hand slot; otherwise nothing.
    virtual void drawCard(int handSlot, const nlohmann::json& cardData) = 0;
    void activateCards();
    void decreaseStun();

protected:
    // From a `characters` entry of the snapshot.
    Abstract(int group, const nlohmann::json& record);
    static const nlohmann::json& member(const nlohmann::json& record, const char* key);
};

}  // namespace game::model::combat::character
