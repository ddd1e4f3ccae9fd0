/*
 * Keeps the amounts of the player's resources and finds them by kind name. init passes the
 * record's resources on to updateResources, which walks kinds() and reaches each observable
 * through get(), so a partial record leaves the other amounts alone.
 */
#include "game/model/inventory/Resources.h"

#include "game/model/Number.h"

namespace game::model::inventory {

const std::array<std::string, 6>& Resources::kinds() {
    static const std::array<std::string, 6> k{"gold", "premium", "earth", "fire", "water", "air"};
    return k;
}

Resources::Amount* Resources::get(const std::string& kind) {
    // The const overload holds the only name table; the cast just restores the access that the
    // non-const caller already has.
    return const_cast<Amount*>(static_cast<const Resources*>(this)->get(kind));
}

const Resources::Amount* Resources::get(const std::string& kind) const {
    if (kind == "gold") return &gold;
    if (kind == "premium") return &premium;
    if (kind == "earth") return &earth;
    if (kind == "fire") return &fire;
    if (kind == "water") return &water;
    if (kind == "air") return &air;
    return nullptr;
}

void Resources::init(const nlohmann::json& record) {
    if (record.is_object() && record.contains("resources")) updateResources(record["resources"]);
}

void Resources::updateResources(const nlohmann::json& resources) {
    if (!resources.is_object()) return;
    for (const auto& kind : kinds()) {
        auto amount = numberField(resources, kind.c_str());
        if (!amount) continue;
        // Used without a null check, so each name in kinds() needs its branch in get().
        Amount* target = get(kind);
        if (target->get() != *amount) target->set(*amount);
    }
}

}  // namespace game::model::inventory
