/*
 * Fills the current values and combat state of a battlefield card from the record its Card base
 * has stored.
 */
#include "game/model/card/combat/Active.h"

#include "game/model/Number.h"

namespace game::model::card::combat {

Active::Active(nlohmann::json cardData) : Card(std::move(cardData)) {
    // Read from `data` because cardData has already been moved into the base; numbers the record
    // lacks become 0.
    current.damage.set(numberField(data, "damage").value_or(0));
    current.hp.set(numberField(data, "hp").value_or(0));
    current.armor.set(numberField(data, "armor").value_or(0));
    current.thorns.set(numberField(data, "thorns").value_or(0));
    ready.set(isTrue(data, "ready"));
    stunned.set(numberField(data, "stunned").value_or(0));
    poisoned.set(isTrue(data, "poisoned"));
    aura.set(isTrue(data, "aura"));
}

}  // namespace game::model::card::combat
