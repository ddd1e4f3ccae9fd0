#pragma once
// The shop's offers: boosters (for gold, some also for premium currency) and the packages of
// premium currency sold through the device store.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/application/Model.h"
#include "game/model/shop/Booster.h"
#include "game/model/shop/Premium.h"

namespace game::model {

namespace shop {
// A product that the device store loaded: `id` its position from 0, `premiumId` the product
// identifier, `price` the store's localised price, `amount` the store's description.
struct IapProduct {
    int id = 0;
    std::string premiumId, price, amount;
    bool operator==(const IapProduct&) const = default;
};
}  // namespace shop

class Shop : public core::application::Model {
public:
    std::vector<std::shared_ptr<shop::Booster>> booster;
    std::vector<std::shared_ptr<shop::Premium>> premium;

    // The shop record {booster, premiumBooster, premium}.
    void init(const nlohmann::json& record);
    // One booster per entry, each with the premium price that stands under its key.
    void initBooster(const nlohmann::json& boosters, const nlohmann::json& premiumBoosters);
    // One package per entry, in list order.
    void initPremium(const nlohmann::json& packages);
    // The store's price goes to the first package of each product; unknown products change nothing.
    void initIAPPremium(const std::vector<shop::IapProduct>& products);
};

}  // namespace game::model
