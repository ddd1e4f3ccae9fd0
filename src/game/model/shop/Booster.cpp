/*
 * Reads a booster from its shop record, while the premium price comes from a separate costs record
 * through setPremiumCosts.
 */
#include "game/model/shop/Booster.h"

#include "game/model/Number.h"

namespace game::model::shop {

Booster::Booster(const nlohmann::json& record) {
    id = numberField(record, "boosterId");
    // Without a gold amount the price stays unset, which differs from a price of 0.
    if (record.is_object() && record.contains("costs")) costs = numberField(record["costs"], "gold");
    trainingLevel = numberField(record, "trainingLevel");
    cardLevelMin = numberField(record, "cardLevelMin").value_or(0);
    cardLevelMax = numberField(record, "cardLevelMax").value_or(0);
}

void Booster::setPremiumCosts(const nlohmann::json& costsRecord) {
    premiumCosts = numberField(costsRecord, "premium").value_or(0);
}

}  // namespace game::model::shop
