/*
 * Rebuilds the shop's two offer lists from a record and later fills in the device store's prices.
 * init hands the sections to initBooster and initPremium, each of which empties its list first, so
 * a repeated call replaces the offers. initIAPPremium only changes packages that already exist, so
 * it has to run after initPremium.
 */
#include "game/model/Shop.h"

#include "core/ClassRegistry.h"
#include "core/helper/debugHelper.h"

namespace game::model {

ORV_REGISTER_CLASS("game.model.Shop", core::application::Model, [] { return std::make_shared<Shop>(); });

void Shop::init(const nlohmann::json& record) {
    // Gives an empty section for a missing or null one, so the matching list ends up empty instead
    // of keeping old offers.
    auto member = [&](const char* key, nlohmann::json empty) {
        if (!record.is_object() || !record.contains(key) || record[key].is_null()) return empty;
        return record[key];
    };
    initBooster(member("booster", nlohmann::json::object()), member("premiumBooster", nlohmann::json::object()));
    initPremium(member("premium", nlohmann::json::array()));
}

void Shop::initBooster(const nlohmann::json& boosters, const nlohmann::json& premiumBoosters) {
    booster.clear();
    if (!boosters.is_object()) return;
    for (const auto& [key, record] : boosters.items()) {
        auto b = std::make_shared<shop::Booster>(record);
        // The same key identifies the booster and finds its price in premiumBoosters.
        b->premiumId = key;
        const nlohmann::json* costs = nullptr;
        if (premiumBoosters.is_object())
            if (auto it = premiumBoosters.find(key); it != premiumBoosters.end() && it->is_object() && it->contains("costs"))
                costs = &(*it)["costs"];
        // A booster without a premium price is still offered; the gap is only logged.
        if (costs) b->setPremiumCosts(*costs);
        else core::helper::debugHelper::print("Shop: booster " + key + " has no premium price");
        booster.push_back(std::move(b));
    }
}

void Shop::initPremium(const nlohmann::json& packages) {
    premium.clear();
    if (!packages.is_array()) return;
    for (const auto& record : packages) premium.push_back(std::make_shared<shop::Premium>(record));
}

void Shop::initIAPPremium(const std::vector<shop::IapProduct>& products) {
    for (const auto& product : products)
        for (const auto& p : premium)
            if (p->premiumIdentifier == product.premiumId) {
                p->price.set(product.price);
                // Only the first matching package gets the price; a later product with the same
                // identifier overwrites it.
                break;
            }
}

}  // namespace game::model
