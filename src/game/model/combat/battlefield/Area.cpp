/*
 * Builds one combatant's battlefield from the snapshot's two slot tables.
 */
#include "game/model/combat/battlefield/Area.h"

#include "game/model/combat/Slots.h"

namespace game::model::combat::battlefield {

Area::Area(const nlohmann::json& cardsActive, const nlohmann::json& fieldEffectsData) {
    core::Slots<std::shared_ptr<card::combat::Active>> slots;
    forEachSlot(cardsActive, FIELDS, [&](int field, const nlohmann::json& record) {
        // Entries that aren't objects create no card, so the field stays a hole.
        if (record.is_object()) slots[field] = std::make_shared<card::combat::Active>(record);
    });
    // The cards are gathered first and then set in one go.
    cards.set(std::move(slots));
    forEachSlot(fieldEffectsData, FIELDS, [&](int field, const nlohmann::json& record) {
        if (record.is_object()) fieldEffects[field] = record;
    });
}

}  // namespace game::model::combat::battlefield
